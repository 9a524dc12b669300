#pragma once
// A pedestrian: walks its object over the navmesh from one random spot to the next, within
// `wander_radius` of where it stands, pausing between walks. It follows the corners of a path
// planned once per walk (no crowd agent, so a street full of people costs next to nothing);
// people do not dodge each other.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <typename T>
class Type;

class TrafficPedestrian : public Behaviour {
public:
    float speed = 1.4f;            // units per second
    float wander_radius = 40.0f;   // units
    float pause_min_s = 0.5f;
    float pause_max_s = 3.0f;

    /// Corners still ahead on the current walk (empty while pausing).
    const std::vector<Vec3>& corners() const { return corners_; }
    /// True while corners are left on the current walk (false while pausing).
    bool walking() const { return next_corner_ < corners_.size(); }

    void on_enable() override;
    void on_update() override;

    static void describe(Type<TrafficPedestrian>& t);

private:
    void plan();

    std::vector<Vec3> corners_;
    size_t next_corner_ = 0;
    float pause_s_ = 0.0f;
};

}  // namespace platform
