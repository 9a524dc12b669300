#include "platform/kits/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace platform {

void ThirdPersonCamera::describe(Type<ThirdPersonCamera>& t) {
    t.field("target", &ThirdPersonCamera::target)
        .field("default_distance", &ThirdPersonCamera::default_distance)
        .field("height", &ThirdPersonCamera::height)
        .field("rotation_smoothing", &ThirdPersonCamera::rotation_smoothing)
        .field("turn_with_camera", &ThirdPersonCamera::turn_with_camera);
}

void ThirdPersonCamera::on_late_update() {
    if (!target) return;
    const Vec3 behind = target.position() - target.forward() * default_distance +
                        Vec3(0.0f, height, 0.0f);
    // Exponential smoothing: frame-rate independent.
    const float k = 1.0f - std::exp(-std::max(0.0f, rotation_smoothing) * world().clock().delta_time());
    object().set_position(glm::mix(object().position(), behind, k));
    object().look_at(target.position() + Vec3(0.0f, height * 0.5f, 0.0f));
}

MS_REGISTER_TYPE(ThirdPersonCamera);

}  // namespace platform
