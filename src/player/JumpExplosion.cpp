#include "player/JumpExplosion.h"

#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/Wreck.h"

using namespace platform;

namespace {
constexpr float kDelay_s = 0.1f;
constexpr float kWreckLife_s = 8.0f;
}  // namespace

void JumpExplosion::describe(Type<JumpExplosion>& t) {
    t.field("radius", &JumpExplosion::radius)
        .field("RedCarRagdoll", &JumpExplosion::RedCarRagdoll)
        .field("BlastedRedCarRagdoll", &JumpExplosion::BlastedRedCarRagdoll)
        .op("ExplosionOnJump", &JumpExplosion::ExplosionOnJump);
}

void JumpExplosion::on_start() { invoke("ExplosionOnJump", kDelay_s); }

void JumpExplosion::ExplosionOnJump() {
    // Handles first: hiding a car takes its colliders out of the query's list.
    std::vector<SceneObject> hits;
    for (Collider* c : world().service<Physics>().overlap_sphere(object().position(), radius))
        hits.push_back(c->object());
    for (SceneObject car : hits) {
        if (!car.compare_tag("TrafficCar") || car.compare_tag("Player")) continue;
        // A car with two colliders in range is one car: it leaves one wreck, not two.
        if (!car.active_in_hierarchy()) continue;
        car.set_active(false);
        if (SceneObject wreck = blast::place_wreck(RedCarRagdoll, car, kWreckLife_s))
            BlastedRedCarRagdoll = wreck;
    }
}

MS_REGISTER_TYPE(JumpExplosion);
