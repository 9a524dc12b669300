/*
 * Runs a delayed blast: on_start schedules JumpForce, which collects the objects in range, offers
 * each to the variant's swap and pushes the bodies that are still active afterwards. The base
 * class supplies the damage, ragdoll and sound steps from which a variant builds its swap. Flags
 * kept on the blast object block further swaps of a kind once they are set.
 */
#include "enemies/RagdollsCreater.h"

#include <algorithm>

#include "enemies/DamageManager.h"
#include "platform/audio/Sound.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

namespace {
constexpr int kBlastDamage = 155;
constexpr float kCarRagdollLife_s = 5.0f;
constexpr float kRobotRagdollLife_s = 3.0f;
constexpr float kSoundDelay_s = 1.0f;
}  // namespace

// The op names JumpForce, PlaySound and BollTrue are also the strings given to invoke, here and in
// the variants, so a renaming has to cover both.
void RagdollBlast::describe(Type<RagdollBlast>& t) {
    t.field("power", &RagdollBlast::power)
        .field("radius", &RagdollBlast::radius)
        .field("upforce", &RagdollBlast::upforce)
        .field("TrafficCarRagdoll", &RagdollBlast::TrafficCarRagdoll)
        .field("RoboEnemyRagdoll", &RagdollBlast::RoboEnemyRagdoll)
        .field("DestroyDelay", &RagdollBlast::DestroyDelay)
        .field("ActionAudio", &RagdollBlast::ActionAudio)
        .field("rand", &RagdollBlast::rand)
        .field("oncemore", &RagdollBlast::oncemore)
        .op("JumpForce", &RagdollBlast::JumpForce)
        .op("PlaySound", &RagdollBlast::PlaySound)
        .op("BollTrue", &RagdollBlast::BollTrue);
}

void RagdollBlast::on_start() {
    invoke("JumpForce", DestroyDelay);
}

void RagdollBlast::JumpForce() {
    const Vec3 centre = object().position();
    const std::vector<Collider*> found = world().service<Physics>().overlap_sphere(centre, radius);
    // Handles first: a swap may hide or destroy objects whose colliders are further down the list.
    std::vector<SceneObject> hits;
    hits.reserve(found.size());
    for (Collider* c : found) hits.push_back(c->object());
    std::vector<Rigidbody*> pushed;
    for (const SceneObject& hit : hits) {
        // An earlier swap may have destroyed this object, so its handle is tested before use.
        // Anything tagged Player is neither swapped nor pushed.
        if (!hit || hit.compare_tag("Player")) continue;
        swap(hit);
        // The swap may have destroyed or hidden this very object; RagdollsCreater1 hides its car,
        // which then gets no push.
        if (!hit || !hit.active_in_hierarchy()) continue;
        // One push per body: a body with two colliders in range is not thrown twice as hard.
        Rigidbody* body = hit.get_component<Rigidbody>();
        if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
        pushed.push_back(body);
        body->add_explosion_force(power, centre, radius, upforce, ForceMode::Impulse);
    }
}

void RagdollBlast::PlaySound() {
    // Drops any other pending call, so several scheduled sounds end in one.
    cancel_invoke("PlaySound");
    if (ActionAudio.empty()) return;  // nothing to choose from
    // The upper bound is exclusive: three clips give 0 to 2, so the last one can be drawn too.
    rand = world().random().range(0, static_cast<int>(ActionAudio.size()));
    world().service<Sound>().play_ui(ActionAudio[static_cast<size_t>(rand)]);
}

void RagdollBlast::BollTrue() {
    oncemore = true;
}

void RagdollBlast::spawn_ragdoll(const TemplateName& ragdoll, SceneObject at, float life_s) {
    // An unset template means no copy, but ragdoll_car still schedules its sound.
    if (ragdoll.empty()) return;
    SceneObject copy = platform::spawn(ragdoll.name, at.position(), at.rotation());
    if (copy) world().destroy(copy, life_s);
}

void RagdollBlast::ragdoll_car(SceneObject car) {
    spawn_ragdoll(TrafficCarRagdoll, car, kCarRagdollLife_s);
    invoke("PlaySound", kSoundDelay_s);
}

// An object without a DamageManager takes no damage, yet RagdollsCreater still goes on to spawn
// its ragdoll.
void RagdollBlast::blast_damage(SceneObject hit) {
    if (auto* health = hit.get_component<DamageManager>()) health->ApplyDamage3(kBlastDamage);
}

void RagdollsCreater::describe(Type<RagdollsCreater>& t) {
    t.inherit<RagdollBlast>()
        .field("oncetwo", &RagdollsCreater::oncetwo)
        .op("BollTwoTrue", &RagdollsCreater::BollTwoTrue);
}

void RagdollsCreater::BollTwoTrue() {
    oncetwo = true;
}

// Cars are limited by oncetwo and robots by oncemore, so neither kind uses up the other's swap.
// With both flags clear and two cars and a robot in range, the first car found and the robot are
// swapped, while the second car can only be pushed.
void RagdollsCreater::swap(SceneObject hit) {
    if (hit.compare_tag("Vehicle") && !oncetwo) {
        oncetwo = true;
        invoke("BollTwoTrue", kFlagDelay_s);
        blast_damage(hit);
        ragdoll_car(hit);
    } else if (hit.compare_tag("RoboEnemy") && !oncemore) {
        oncemore = true;
        invoke("BollTrue", kFlagDelay_s);
        blast_damage(hit);
        spawn_ragdoll(RoboEnemyRagdoll, hit, kRobotRagdollLife_s);
    }
}

MS_REGISTER_TYPE(RagdollBlast);
MS_REGISTER_TYPE(RagdollsCreater);
