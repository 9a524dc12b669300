/*
 * Answers a vehicle's hit with a timed flare and a wreck. The contact handler raises the animator
 * bool, schedules KickOff to lower it, then hides the vehicle and puts a short-lived copy of the
 * template in its place.
 */
#include "player/OnCollisionBlast1.h"

#include "player/Wreck.h"

using namespace platform;

namespace {
constexpr float kFlare_s = 0.3f;
constexpr float kWreckLife_s = 5.0f;
}  // namespace

void OnCollisionBlast1::describe(Type<OnCollisionBlast1>& t) {
    t.field("BlastedCar", &OnCollisionBlast1::BlastedCar).op("KickOff", &OnCollisionBlast1::KickOff);
}

void OnCollisionBlast1::on_start() { anim = object().get_component<Animator>(); }

void OnCollisionBlast1::on_collision_enter(const Contact& contact) {
    SceneObject vehicle = contact.other;
    // A vehicle that is already hidden is skipped, so a further contact from it cannot place a
    // second wreck.
    if (!vehicle.compare_tag("Vehicle") || !vehicle.active_in_hierarchy()) return;
    if (!anim) anim = object().get_component<Animator>();  // contacts come before a first frame too
    if (anim) anim->set_bool("isfire", true);
    invoke("KickOff", kFlare_s);
    vehicle.set_active(false);
    blast::place_wreck(BlastedCar, vehicle, kWreckLife_s);
}

void OnCollisionBlast1::KickOff() {
    if (anim) anim->set_bool("isfire", false);
    // Drops a KickOff still pending from a later hit, so the flare is timed from the first one.
    cancel_invoke("KickOff");
}

MS_REGISTER_TYPE(OnCollisionBlast1);
