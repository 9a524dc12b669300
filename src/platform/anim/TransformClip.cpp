/*
 * Collects a clip's tracks, growing its length with each one, and maps normalised time to seconds.
 */
#include "platform/anim/TransformClip.h"

#include <algorithm>
#include <cmath>

namespace platform {

void TransformClip::add_track(TransformTrack track) {
    duration = std::max(duration, track.end_time());
    tracks.push_back(std::move(track));
}

float TransformClip::time_at(float normalised) const {
    // std::clamp would pass NaN through; it and both infinities go to the start.
    if (!std::isfinite(normalised)) normalised = 0.0f;
    return std::clamp(normalised, 0.0f, 1.0f) * duration;
}

const TransformTrack* TransformClip::track_for(const std::string& node) const {
    for (const TransformTrack& t : tracks)
        if (t.node == node) return &t;
    return nullptr;
}

}  // namespace platform
