#pragma once
// TransformClip: a model's named clip — one TransformTrack per node it moves and its length.
// The window samples it at an animator's normalised time (0 = start, 1 = end) times the length;
// times outside 0..1 hold the ends.
#include <string>
#include <vector>

#include "platform/anim/TransformTrack.h"

namespace platform {

class TransformClip {
public:
    std::string name;
    float duration = 0.0f;  // seconds; the last key when built by add_track
    std::vector<TransformTrack> tracks;

    /// Adds a track and stretches the duration to its last key.
    void add_track(TransformTrack track);
    /// Seconds into the clip at normalised time t (clamped to 0..1).
    float time_at(float normalised) const;
    /// The track of a node, or null.
    const TransformTrack* track_for(const std::string& node) const;
};

}  // namespace platform
