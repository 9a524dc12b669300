#pragma once
// TransformTrack: how one node of a model moves over a clip — keyframed position, rotation and
// scale, each held (Step) or blended (Linear) between keys; rotations blend by slerp the short
// way round, so a turn from 170° to -170° goes through 180°, not back through 0. Times are
// seconds from the clip's start; before the first key the first value holds, after the last the
// last. Only the window samples tracks: the headless game never builds one.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class TrackInterpolation { Step, Linear };

/// A node's local transform; a track writes only the channels it has.
struct NodePose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

template <typename T>
struct TrackKeys {
    std::vector<float> times;  // seconds, increasing
    std::vector<T> values;     // one per time
    TrackInterpolation interpolation = TrackInterpolation::Linear;

    /// True when there is nothing to sample: no times, or fewer values than times.
    bool empty() const { return times.empty() || values.size() < times.size(); }
};

class TransformTrack {
public:
    std::string node;  // the node's name (or path) in the model
    TrackKeys<Vec3> position;
    TrackKeys<Quat> rotation;
    TrackKeys<Vec3> scale;

    /// Writes this track's channels at `time_s` into `pose`; channels without keys stay.
    void sample(float time_s, NodePose& pose) const;
    /// The time of the last key of any channel.
    float end_time() const;

    /// The value at time_s: the first key before it, the last after it, blended (or stepped) in
    /// between; rotations normalised and blended the short way. keys must not be empty().
    static Vec3 sample_keys(const TrackKeys<Vec3>& keys, float time_s);
    static Quat sample_keys(const TrackKeys<Quat>& keys, float time_s);
};

}  // namespace platform
