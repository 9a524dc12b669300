#pragma once
// The car's follow camera: it keeps behind and above its target at a set distance, swings round
// after the car's heading with some smoothing, and looks at it. It moves with game time, so it
// holds still at time scale 0 and while disabled (the level controller disables it in a pause).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <typename T>
class Type;

class CarFollowCamera : public Behaviour {
public:
    // Scene-set fields.
    SceneObject target;
    float distance = 6.0f;            // behind the target, units
    float height = 2.5f;              // above the target, units
    float look_height = 1.0f;         // the point looked at, above the target's origin, units
    float position_smoothing = 6.0f;  // per second: higher keeps closer; 0 or less: rigid
    float rotation_smoothing = 3.0f;  // per second the camera swings behind a turning car; 0 or
                                      // less: at once
    float snap_distance = 30.0f;      // further than this from its place (a respawn): jump there

    /// Jumps to its place behind the target now (no smoothing).
    void snap();
    /// Where the camera is heading for now: behind the target's heading as smoothed so far.
    Vec3 goal() const;

    void on_start() override;
    void on_late_update() override;

    static void describe(Type<CarFollowCamera>& t);

private:
    /// Yaw of the target's facing in degrees, or `fallback` while it points straight up or down.
    float target_yaw(float fallback) const;
    void look();

    float yaw_deg_ = 0.0f;
    bool placed_ = false;
};

}  // namespace platform
