#include "enemies/EnemyDamage.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/core/DamageRecord.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Projectile.h"
#include "player/CarController.h"

using namespace platform;

namespace {
constexpr float kEffectLife_s = 5.0f;

bool player_side(SceneObject o) {
    return o.compare_tag("Player") || o.compare_tag("FlyCar");
}
}  // namespace

void EnemyDamage::describe(Type<EnemyDamage>& t) {
    t.field("Effect", &EnemyDamage::Effect)
        .field("Owner", &EnemyDamage::Owner)
        .field("Damage", &EnemyDamage::Damage)
        .field("Explosive", &EnemyDamage::Explosive)
        .field("ExplosionRadius", &EnemyDamage::ExplosionRadius)
        .field("HitedActive", &EnemyDamage::HitedActive)
        .field("TimeActive", &EnemyDamage::TimeActive)
        .field("RandomTimeActive", &EnemyDamage::RandomTimeActive)
        .field("timetemp", &EnemyDamage::timetemp)
        .op("EndShot", &EnemyDamage::EndShot)
        .op("OnProjectileHit", &EnemyDamage::OnProjectileHit);
}

void EnemyDamage::on_enable() {
    // A pooled shot comes back here on every firing; its launcher names the shooter only after
    // the spawn returns, so the set-up waits for the shot's first frame.
    armed_ = false;
    ended_ = false;
}

void EnemyDamage::on_start() {
    arm();
}

void EnemyDamage::on_fixed_update() {
    arm();
}  // before the first physics step of the flight

void EnemyDamage::arm() {
    if (armed_) return;
    armed_ = true;
    if (!captured_) {
        captured_ = true;
        scene_time_active_ = TimeActive;
        scene_owner_ = Owner;
    } else {
        // Every firing draws from the scene's lifetime, not from the last draw, and a shot of a
        // shared pool names whoever fired it this time.
        TimeActive = scene_time_active_;
        Owner = scene_owner_;
    }
    World& w = world();
    start_s_ = w.clock().time();
    timetemp = static_cast<float>(start_s_);
    if (RandomTimeActive && TimeActive > 0.0f)
        TimeActive = w.random().range(0.5f * TimeActive, TimeActive);

    const auto* projectile = get_component<Projectile>();
    if (!Owner && projectile) Owner = projectile->owner();
    if (projectile && !warned_ && !projectile->ReportHits &&
        (!projectile->target_tags().empty() || !projectile->PassThrough)) {
        warned_ = true;
        log_warning("EnemyDamage on '", object().path(),
                    "': the Projectile would stop at or damage what it meets before this "
                    "behaviour hears of it; set the Projectile's ReportHits true (or give the "
                    "enemy gun an empty TargetTag and the Projectile PassThrough true)");
    }
    ignore_owner_collisions();
}

void EnemyDamage::ignore_owner_collisions() {
    if (!Owner) return;
    const auto mine = object().get_components_in_children<Collider>();
    if (mine.empty()) return;
    const auto theirs = Owner.get_components_in_children<Collider>();
    if (theirs.empty()) return;
    Physics& physics = world().service<Physics>();
    for (Collider* a : mine) {
        if (!a->is_active_and_enabled()) continue;
        for (Collider* b : theirs)
            if (b->is_active_and_enabled()) physics.ignore_collision(a, b);
    }
}

bool EnemyDamage::from_owner(SceneObject other) const {
    return Owner && other.is_child_of(Owner);
}

void EnemyDamage::on_update() {
    arm();
    if (ended_) return;
    if (TimeActive > 0.0f && world().clock().time() >= start_s_ + TimeActive) EndShot();
}

void EnemyDamage::on_collision_enter(const Contact& contact) { hit(contact.other); }

void EnemyDamage::OnProjectileHit(SceneObject other) { hit(other); }

void EnemyDamage::hit(SceneObject other) {
    arm();
    // One hit per shot: a destroyed (unpooled) shot stays in the world until the frame ends and
    // may touch a second object in the same step.
    if (ended_) return;
    if (!other || from_owner(other)) return;
    const bool fly_car = other.compare_tag("FlyCar");
    if (HitedActive && !other.compare_tag("Particle") && other.tag() != object().tag()) {
        if (!Explosive)
            other.send_message("ApplyDamage",
                               Value::record(DamageRecord{static_cast<float>(Damage), Owner}));
        EndShot();
    }
    if (fly_car && CarController::Instance) CarController::Instance->Rigbdy();
}

void EnemyDamage::EndShot() {
    if (ended_) return;
    ended_ = true;
    const SceneObject self = object();
    const Vec3 position = self.position();
    ObjectPool& pool = world().service<ObjectPool>();
    if (!Effect.empty()) {
        SceneObject fx = pool.spawn(Effect.name, position, self.rotation());
        if (fx) pool.release_after(fx, kEffectLife_s);
    }
    if (Explosive) explode(position);
    pool.release(self);
}

void EnemyDamage::explode(const Vec3& centre) {
    const std::vector<Collider*> found =
        world().service<Physics>().overlap_sphere(centre, ExplosionRadius);
    // Objects, not colliders: a player form with two colliders in range is hurt once.
    struck_.clear();
    for (Collider* c : found) {
        const SceneObject o = c->object();
        if (player_side(o) && std::find(struck_.begin(), struck_.end(), o) == struck_.end())
            struck_.push_back(o);
    }
    const Value record = Value::record(DamageRecord{static_cast<float>(Damage), Owner});
    // Handles: a receiver may destroy another of the struck objects.
    for (size_t i = 0; i < struck_.size(); ++i)
        if (struck_[i]) struck_[i].send_message("ApplyDamage", record);
}

MS_REGISTER_TYPE(EnemyDamage);
