/*
 * Evaluates keyed curves and loads them from JSON. The loader checks the keys, fills in missing
 * tangents and builds the curve, and evaluate() relies on the strictly increasing times that the
 * loader enforces.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace platform {

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // With one key there is no interval to work in, and a NaN or infinite time has no place on the
    // curve, so both give the first value.
    if (keys_.size() == 1 || !std::isfinite(time)) return keys_.front().value;
    const float start = keys_.front().time, end = keys_.back().time;
    if (wrap_ == Wrap::Loop) {
        const float span = end - start;
        // The inner fmod keeps the sign of its input, so the span is added and fmod taken again.
        // With keys from 0 to 2, time -0.5 gives -0.5, then 1.5; time 2 gives 0, the start of the
        // next pass.
        time = start + std::fmod(std::fmod(time - start, span) + span, span);
    }
    if (time <= start) return keys_.front().value;
    if (time >= end) return keys_.back().value;
    // The time is now strictly between the ends, so next is neither the first key nor past the
    // last. A time exactly on a key makes that key a, with s = 0.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite basis; tangents are slopes per second, so they scale with the interval.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.out_tangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * b.in_tangent;
}

// Assigns out only at the very end, so an error leaves the old curve in place.
std::string FieldCodec<AnimationCurve>::load(const Json& j, AnimationCurve& out, LoadContext&) {
    if (!j.is_object()) return std::string("expected {\"keys\": [...]}, got ") + json_kind(j);
    AnimationCurve::Wrap wrap = AnimationCurve::Wrap::Clamp;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "keys") continue;
        if (it.key() != "wrap") return "unknown key '" + it.key() + "' (use \"keys\" and \"wrap\")";
        if (*it == "clamp")
            wrap = AnimationCurve::Wrap::Clamp;
        else if (*it == "loop")
            wrap = AnimationCurve::Wrap::Loop;
        else
            return "'wrap' must be \"clamp\" or \"loop\"";
    }
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array()) return "'keys' must be a list of keys";
    if (keys->size() > AnimationCurve::kMaxKeys) return "more than 1024 keys";
    std::vector<AnimationCurve::Key> parsed;
    std::vector<bool> has_tangents;
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        const std::string where = "key " + std::to_string(i);
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            return where + ": expected [time, value] or [time, value, in, out]";
        float n[4] = {};
        for (size_t c = 0; c < k.size(); ++c) {
            if (!k[c].is_number()) return where + ": expected numbers";
            n[c] = k[c].get<float>();
            if (!std::isfinite(n[c])) return where + ": numbers must be finite";
        }
        // Compared after the conversion to float, because two times that differ in the file may
        // become equal. Equal times would make evaluate() and slope() divide by zero.
        if (!parsed.empty() && !(n[0] > parsed.back().time))
            return where + ": times must increase from key to key";
        parsed.push_back({n[0], n[1], n[2], n[3]});
        has_tangents.push_back(k.size() == 4);
    }
    // A second pass, because a slope may need the key that follows. For [0,0], [1,2], [3,2] the
    // middle key gets in 2 and out 0; an end key uses its only slope on both sides, and a lone key
    // gets 0.
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (has_tangents[i]) continue;
        AnimationCurve::Key& k = parsed[i];
        const auto slope = [&](size_t a, size_t b) {
            return (parsed[b].value - parsed[a].value) / (parsed[b].time - parsed[a].time);
        };
        k.in_tangent = i > 0 ? slope(i - 1, i) : (i + 1 < parsed.size() ? slope(i, i + 1) : 0.0f);
        k.out_tangent = i + 1 < parsed.size() ? slope(i, i + 1) : k.in_tangent;
    }
    if (wrap == AnimationCurve::Wrap::Loop && parsed.size() < 2)
        return "a looping curve needs two keys or more";
    out = AnimationCurve(std::move(parsed), wrap);
    return {};
}

}  // namespace platform
