/*
 * Applies one small turn per frame to both the offset from the target and the object's own
 * rotation, so distance, height and the angle of view stay the same.
 */
#include "progress/CameraRotate.h"

#include "platform/core/World.h"

using namespace platform;

void CameraRotate::describe(Type<CameraRotate>& t) {
    t.field("target", &CameraRotate::target).field("speed", &CameraRotate::speed);
}

void CameraRotate::on_update() {
    if (!target) return;
    // At speed 10, a 0.02 s frame turns 0.2 degrees.
    const float angle = speed * world().clock().delta_time();
    const Quat turn = glm::angleAxis(glm::radians(angle), kVec3Up);
    const Vec3 centre = target.position();
    SceneObject self = object();
    self.set_position_and_rotation(centre + turn * (self.position() - centre),
                                   turn * self.rotation());
}

MS_REGISTER_TYPE(CameraRotate);
