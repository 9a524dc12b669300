#include "platform/anim/TransformTrack.h"

#include <algorithm>

namespace platform {

namespace {

/// The key at or before t and the blend towards the next one (0 at a key or when held).
template <typename T>
void locate(const TrackKeys<T>& k, float t, size_t& i, float& f) {
    const size_t n = k.times.size();
    i = 0;
    f = 0.0f;
    if (!(t > k.times.front())) return;  // before the first key (or NaN): the first value holds
    if (t >= k.times[n - 1]) {
        i = n - 1;
        return;
    }
    i = static_cast<size_t>(std::upper_bound(k.times.begin(), k.times.end(), t) - k.times.begin()) - 1;
    if (k.interpolation == TrackInterpolation::Step) return;
    const float span = k.times[i + 1] - k.times[i];
    f = span > 0.0f ? (t - k.times[i]) / span : 0.0f;
}

}  // namespace

Vec3 TransformTrack::sample_keys(const TrackKeys<Vec3>& keys, float time_s) {
    size_t i = 0;
    float f = 0.0f;
    locate(keys, time_s, i, f);
    if (f <= 0.0f) return keys.values[i];
    return glm::mix(keys.values[i], keys.values[i + 1], f);
}

Quat TransformTrack::sample_keys(const TrackKeys<Quat>& keys, float time_s) {
    size_t i = 0;
    float f = 0.0f;
    locate(keys, time_s, i, f);
    const Quat a = glm::normalize(keys.values[i]);
    if (f <= 0.0f) return a;
    Quat b = glm::normalize(keys.values[i + 1]);
    // q and -q are the same turn: take the one on a's side, so the blend goes the short way.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, f));
}

void TransformTrack::sample(float time_s, NodePose& pose) const {
    if (!position.empty()) pose.position = sample_keys(position, time_s);
    if (!rotation.empty()) pose.rotation = sample_keys(rotation, time_s);
    if (!scale.empty()) pose.scale = sample_keys(scale, time_s);
}

float TransformTrack::end_time() const {
    float end = 0.0f;
    if (!position.empty()) end = std::max(end, position.times.back());
    if (!rotation.empty()) end = std::max(end, rotation.times.back());
    if (!scale.empty()) end = std::max(end, scale.times.back());
    return end;
}

}  // namespace platform
