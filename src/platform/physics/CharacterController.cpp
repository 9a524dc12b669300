/*
 * Moves an upright capsule on request. simple_move turns a speed and the gathered gravity into one
 * frame's motion and passes it to move(), which hands it to the physics backend. The fall velocity
 * carries over between simple_move calls; move() called directly does not touch it.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform {

bool CharacterController::simple_move(const Vec3& speed) {
    World* w = object().world();
    Physics* p = w ? w->find_service<Physics>() : nullptr;
    // Without a physics service or an entry nothing moves, and the answer is the last known
    // grounded state.
    if (!p || !physics_entry()) return grounded_;
    const float dt = w->clock().delta_time();
    // Gravity gathers while airborne and is dropped on landing, as players expect.
    if (grounded_) fall_velocity_ = Vec3(0.0f);
    // Added on the ground too, so each step there still presses down: gravity -10 over 0.02 s
    // gives a velocity of -0.2 and a motion of -0.004.
    fall_velocity_ += p->gravity() * dt;
    const Vec3 motion = Vec3(speed.x, 0.0f, speed.z) * dt + fall_velocity_ * dt;
    move(motion);
    // Tested after move(), so it sees this step's contacts. Hitting a ceiling also clears the
    // vertical speed.
    if (grounded_ || has_flag(flags_, CollisionFlags::Above)) fall_velocity_.y = 0.0f;
    return grounded_;
}

CollisionFlags CharacterController::move(const Vec3& motion) {
    World* w = object().world();
    Physics* p = w ? w->find_service<Physics>() : nullptr;
    if (!p) return CollisionFlags::None;
    return physics_detail::backend_of(*p).move_controller(*this, motion);
}

WorldShape CharacterController::world_shape() const {
    // Axis 1 and upright: the object's rotation is ignored, while its scale still applies.
    return capsule_world_shape(object(), center, radius, height, 1, true);
}

ShapeFields CharacterController::shape_fields() const {
    ShapeFields f;
    for (int i = 0; i < 3; ++i) f.values[i] = center[i];
    f.values[3] = radius;
    f.values[4] = height;
    return f;
}

void CharacterController::describe(Type<CharacterController>& t) {
    t.inherit<Collider>()
        .field("center", &CharacterController::center)
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slope_limit", &CharacterController::slope_limit)
        .field("step_offset", &CharacterController::step_offset)
        .field("skin_width", &CharacterController::skin_width);
}

MS_REGISTER_TYPE(CharacterController);

}  // namespace platform
