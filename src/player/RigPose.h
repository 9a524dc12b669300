#pragma once
// Pose helpers shared by the conversion rigs.
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace rig {

/// a takes b's world position and rotation.
inline void put_at(platform::SceneObject a, platform::SceneObject b) {
    if (a && b) a.set_position_and_rotation(b.position(), b.rotation());
}

/// a takes b's position and only b's yaw: the form stands upright whatever the rig's tilt.
inline void put_at_yaw_only(platform::SceneObject a, platform::SceneObject b) {
    if (!a || !b) return;
    const float yaw = platform::euler_deg_from_quat(b.rotation()).y;
    a.set_position_and_rotation(b.position(), platform::quat_from_euler_deg({0.0f, yaw, 0.0f}));
}

}  // namespace rig
