/*
 * Eases the object towards a target, its position on physics steps and its rotation on frames.
 * Each blend closes a fraction of the remaining gap, so the motion slows as it gets near.
 */
#include "progress/CarCamera.h"

#include <algorithm>

#include "platform/core/World.h"
#include "player/CarController.h"

using namespace platform;

void CarCamera::describe(Type<CarCamera>& t) {
    t.field("target", &CarCamera::target)
        .field("rotSpeed", &CarCamera::rotSpeed)
        .field("movSpeed", &CarCamera::movSpeed);
}

void CarCamera::on_create() {
    // An assigned target wins over the search.
    if (target) return;
    if (CarController* car = world().find_first<CarController>()) target = car->object();
}

void CarCamera::on_fixed_update() {
    if (!target) return;
    // With a 0.02 s step and a movSpeed of 5, each step closes a tenth of the gap; the clamp
    // prevents overshoot at high speeds.
    const float t = std::clamp(world().clock().fixed_delta_time() * movSpeed, 0.0f, 1.0f);
    const Vec3 from = object().position();
    object().set_position(from + (target.position() - from) * t);
}

void CarCamera::on_update() {
    if (!target) return;
    // The physics step length, not the frame time: the turn keeps pace with the move.
    const float t = std::clamp(world().clock().fixed_delta_time() * rotSpeed, 0.0f, 1.0f);
    object().set_rotation(glm::slerp(object().rotation(), target.rotation(), t));
}

MS_REGISTER_TYPE(CarCamera);
