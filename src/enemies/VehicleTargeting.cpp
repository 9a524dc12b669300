/*
 * Holds an armed vehicle's target and switches its gun on or off through the weaponControllerAI on
 * the same object. take_first picks a target from the colliders it is given, and attack_at later
 * keeps or drops it by distance. Firing is only a flag here: the weapon controller acts on
 * StartFire in its own update.
 */
#include "enemies/VehicleTargeting.h"

#include "enemies/weaponControllerAI.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

using namespace platform;

void VehicleTargeting::describe(Type<VehicleTargeting>& t) {
    t.field("layer", &VehicleTargeting::layer)
        .field("target", &VehicleTargeting::target)
        .field("viewRange", &VehicleTargeting::viewRange)
        .field("waitMin", &VehicleTargeting::waitMin)
        .field("waitMax", &VehicleTargeting::waitMax)
        .field("waitCurrent", &VehicleTargeting::waitCurrent)
        .field("DistanceToResetTarget", &VehicleTargeting::DistanceToResetTarget)
        .field("DistanceForShooting", &VehicleTargeting::DistanceForShooting)
        .field("shootingdamage", &VehicleTargeting::shootingdamage)
        .field("punchDamage", &VehicleTargeting::punchDamage);
}

void VehicleTargeting::on_start() { weapAI = object().get_component<weaponControllerAI>(); }

bool VehicleTargeting::take_first(const std::vector<Collider*>& found) {
    if (found.empty()) return false;
    target = found.front()->object();
    face_target();
    return true;
}

void VehicleTargeting::face_target() { object().look_at(target.position()); }

void VehicleTargeting::set_fire(bool fire) {
    if (weapAI) weapAI->StartFire = fire;
}

void VehicleTargeting::attack_at(float distance) {
    // The shorter of the two distances decides: with a reset distance of 40 and a shooting
    // distance of 25, a target at 30 is dropped.
    if (distance <= DistanceToResetTarget && distance <= DistanceForShooting) {
        face_target();
        set_fire(true);
        return;
    }
    target = SceneObject();
    set_fire(false);
}

void VehicleTargeting::reset_wait() { waitCurrent = world().random().range(waitMin, waitMax); }

void VehicleTargeting::count_down_wait() {
    // The last step may pass zero and the value then rests there: 0.01 less a 0.02 s frame stays
    // at -0.01, so test for <= 0, not for == 0.
    if (waitCurrent > 0.0f) waitCurrent -= world().clock().delta_time();
}

MS_REGISTER_TYPE(VehicleTargeting);
