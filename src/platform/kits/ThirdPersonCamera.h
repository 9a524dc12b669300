#pragma once
// The third-person character kit's follow camera: it trails its target at a distance and height,
// turning after it with some smoothing. The game writes these settings when forms change.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class ThirdPersonCamera : public Behaviour {
public:
    SceneObject target;
    /// Distance behind the target the camera returns to, in units.
    float default_distance = 6.0f;
    /// Height above the target, in units.
    float height = 2.0f;
    /// How fast the camera turns after the target (higher is quicker), per second.
    float rotation_smoothing = 6.0f;
    /// When set, the character turns with the camera instead of the camera following it.
    bool turn_with_camera = false;

    void on_late_update() override;

    static void describe(Type<ThirdPersonCamera>& t);
};

}  // namespace platform
