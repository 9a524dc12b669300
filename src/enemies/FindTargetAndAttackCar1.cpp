/*
 * Each frame looks for a target, attacks it once the wait has run out and then counts the wait
 * down, all through VehicleTargeting's shared steps.
 */
#include "enemies/FindTargetAndAttackCar1.h"

#include "platform/core/World.h"
#include "platform/physics/Physics.h"

using namespace platform;

void FindTargetAndAttackCar1::describe(Type<FindTargetAndAttackCar1>& t) {
    t.inherit<VehicleTargeting>().field("_layer", &FindTargetAndAttackCar1::_layer);
}

void FindTargetAndAttackCar1::on_update() {
    take_first(
        world().service<Physics>().overlap_sphere(object().position(), kSearchRadius, _layer, 1));
    if (waitCurrent <= 0.0f && target) {
        attack_at(distance_);
        reset_wait();
    }
    // Tested after the attack, so a target dropped there ceases fire in the same frame.
    if (!target) set_fire(false);
    count_down_wait();
}

MS_REGISTER_TYPE(FindTargetAndAttackCar1);
