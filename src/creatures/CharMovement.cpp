/*
 * Moves and turns the body once per physics step from the raw keyboard axes. The body is fetched
 * in on_create, and without one each step returns early. movement holds the last step's
 * displacement, not a velocity.
 */
#include "creatures/CharMovement.h"

#include <algorithm>

#include "platform/core/QuatBlend.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace platform;

void CharMovement::describe(Type<CharMovement>& t) {
    t.field("speed", &CharMovement::speed)
        .field("runSpeed", &CharMovement::runSpeed)
        .field("turnSmoothing", &CharMovement::turnSmoothing)
        .field("movement", &CharMovement::movement);
}

void CharMovement::on_create() {
    playerRigidBody = get_component<Rigidbody>();
}

void CharMovement::on_fixed_update() {
    if (!playerRigidBody) return;
    const DeviceKeyboard& keys = world().service<Input>().device();
    const float lh = keys.get_axis_raw("Horizontal");
    const float lv = keys.get_axis_raw("Vertical");
    const float step = world().clock().fixed_delta_time();
    Vec3 dir(lh, 0.0f, lv);
    if (Camera* cam = main_camera(world())) dir = cam->object().transform_direction(dir);
    const float len = glm::length(dir);
    // Normalising makes a diagonal, length 1.41 before this, no faster than a straight walk. With
    // no input the displacement is zero.
    movement = len > 1e-6f ? dir / len : Vec3(0.0f);
    // Walking at 2 with a 0.02 s step gives 0.04 units.
    movement *= (keys.get_key("LeftShift") ? runSpeed : speed) * step;
    Rigidbody& body = *playerRigidBody;
    body.move_position(object().position() + movement);
    // Without input there is no heading, so the rotation is left alone. At 0.02 s the blend covers
    // 15 * 0.02 = 0.3 of the turn, and the clamp stops a long step from overshooting.
    if (lh != 0.0f || lv != 0.0f) {
        const Quat goal = quat_look_rotation(Vec3(lh, 0.0f, lv), kVec3Up);
        body.move_rotation(quat_nlerp(object().rotation(), goal,
                                      std::clamp(turnSmoothing * step, 0.0f, 1.0f)));
    }
}

MS_REGISTER_TYPE(CharMovement);
