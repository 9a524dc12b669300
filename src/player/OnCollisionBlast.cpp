#include "player/OnCollisionBlast.h"

#include "player/Wreck.h"
#include "progress/MyGameManager.h"

using namespace platform;

namespace {
constexpr float kWreckLife_s = 5.0f;
}

void OnCollisionBlast::describe(Type<OnCollisionBlast>& t) {
    t.field("RedCarRagdoll", &OnCollisionBlast::RedCarRagdoll);
}

void OnCollisionBlast::on_collision_enter(const Contact& contact) {
    SceneObject vehicle = contact.other;
    // A vehicle touching with two colliders in one step is wrecked (and paid for) once.
    if (!vehicle.compare_tag("Vehicle") || !vehicle.active_in_hierarchy()) return;
    vehicle.set_active(false);
    if (MyGameManager::Instance) MyGameManager::Instance->LevelPoint(kPoints);
    blast::place_wreck(RedCarRagdoll, vehicle, kWreckLife_s);
}

MS_REGISTER_TYPE(OnCollisionBlast);
