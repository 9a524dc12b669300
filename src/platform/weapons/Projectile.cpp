#include "platform/weapons/Projectile.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/RaycastHit.h"
#include "platform/core/DamageRecord.h"
#include "platform/weapons/ObjectPool.h"

namespace platform {

namespace {
// After passing through a collider (the owner's, or a non-target with PassThrough) the line goes
// on from just beyond the hit point; at most this many such skips per frame.
constexpr float kSkip_m = 0.01f;
constexpr int kMaxSkips = 16;

bool finite_non_negative(float v) {
    return std::isfinite(v) && v >= 0.0f;
}
}  // namespace

void Projectile::describe(Type<Projectile>& t) {
    t.field("Speed", &Projectile::Speed)
        .field("Lifetime", &Projectile::Lifetime)
        .field("Damage", &Projectile::Damage)
        .field("ExplosionRadius", &Projectile::ExplosionRadius)
        .field("ImpactEffect", &Projectile::ImpactEffect)
        .field("ImpactEffectTime", &Projectile::ImpactEffectTime)
        .field("PassThrough", &Projectile::PassThrough)
        .field("HitTriggers", &Projectile::HitTriggers)
        .field("ReportHits", &Projectile::ReportHits)
        .field("HitMask", &Projectile::HitMask)
        .field("TargetTag", &Projectile::TargetTag)
        .op("End", &Projectile::End);
}

void Projectile::on_enable() {
    // A pooled copy comes back here on every spawn: start each flight from the template's values.
    if (!finite_non_negative(Speed)) {
        log_warning("Projectile on '", object().path(), "': Speed ", Speed,
                    " is not a speed; set a number of units per second >= 0. Using 0");
        Speed = 0.0f;
    }
    if (!finite_non_negative(ExplosionRadius)) {
        log_warning("Projectile on '", object().path(), "': ExplosionRadius ", ExplosionRadius,
                    " must be >= 0 (0 for no blast). Using 0");
        ExplosionRadius = 0.0f;
    }
    if (!finite_non_negative(ImpactEffectTime)) ImpactEffectTime = 0.0f;
    if (!std::isfinite(Lifetime)) Lifetime = 0.0f;
    owner_ = SceneObject();
    tags_ = TargetTag;
    direction_ = object().forward();
    speed_ = Speed;
    age_ = 0.0f;
    ended_ = false;
    launched_frame_ = world().clock().frame_count();
}

void Projectile::launch(SceneObject owner, const std::vector<std::string>& target_tags,
                        const Vec3& direction, float speed_override) {
    owner_ = owner;
    tags_ = target_tags;  // assignment keeps the capacity of earlier flights: no allocation
    const float len = glm::length(direction);
    direction_ = std::isfinite(len) && len > 1e-6f ? direction / len : object().forward();
    speed_ = std::isfinite(speed_override) && speed_override > 0.0f ? speed_override : Speed;
    object().set_rotation(quat_look_rotation(direction_));
    age_ = 0.0f;
    ended_ = false;
    launched_frame_ = world().clock().frame_count();
}

void Projectile::End() {
    if (!ended_) finish();
}

SceneObject Projectile::target_of(SceneObject hit) const {
    for (SceneObject o = hit; o; o = o.parent()) {
        const std::string& tag = o.tag();
        if (std::find(tags_.begin(), tags_.end(), tag) != tags_.end()) return o;
    }
    return {};
}

bool Projectile::ignored(SceneObject hit) const {
    return hit.is_child_of(object()) || (owner_ && hit.is_child_of(owner_));
}

void Projectile::on_update() {
    if (ended_) return;
    const float dt = world().clock().delta_time();
    if (dt <= 0.0f) return;  // frozen game: the shot hangs where it is
    // The shot leaves the muzzle on the frame after it was fired, whichever comes first in this
    // frame's update order, the launcher or a reused projectile.
    if (world().clock().frame_count() == launched_frame_) return;
    const Vec3 from = object().position();
    const Vec3 to = from + direction_ * (speed_ * dt);
    if (sweep(from, to)) return;
    object().set_position(to);
    age_ += dt;
    if (Lifetime > 0.0f && age_ >= Lifetime) finish();
}

bool Projectile::sweep(const Vec3& from, const Vec3& to) {
    const Vec3 seg = to - from;
    const float len = glm::length(seg);
    if (!(len > 0.0f)) return false;
    const Vec3 dir = seg / len;
    Physics& physics = world().service<Physics>();
    const QueryTriggers triggers = HitTriggers ? QueryTriggers::Collide : QueryTriggers::Ignore;
    Vec3 start = from;
    for (int i = 0; i < kMaxSkips; ++i) {
        RaycastHit hit;
        if (!physics.linecast(start, to, HitMask, hit, triggers)) return false;
        if (ReportHits && !ignored(hit.object)) {
            object().set_position(hit.point);
            object().send_message("OnProjectileHit", Value(hit.object));
            if (ended_ || !is_active_and_enabled()) return true;
        } else if (!ignored(hit.object)) {
            SceneObject target = target_of(hit.object);
            if (target || !PassThrough) {
                impact(hit.point, hit.normal, target);
                return true;
            }
        }
        start = hit.point + dir * kSkip_m;
        if (glm::dot(to - start, dir) <= 0.0f) return false;
    }
    return false;
}

void Projectile::impact(const Vec3& point, const Vec3& normal, SceneObject target) {
    object().set_position(point);
    if (ExplosionRadius > 0.0f)
        blast(point);
    else if (target)
        deliver(target);
    if (!ImpactEffect.empty()) {
        ObjectPool& pool = world().service<ObjectPool>();
        SceneObject fx = pool.spawn(ImpactEffect.name, point, quat_look_rotation(normal));
        if (fx) pool.release_after(fx, ImpactEffectTime);
    }
    finish();
}

void Projectile::blast(const Vec3& centre) {
    const QueryTriggers triggers = HitTriggers ? QueryTriggers::Collide : QueryTriggers::Ignore;
    const std::vector<Collider*> found = world().service<Physics>().overlap_sphere(
        centre, ExplosionRadius, HitMask, Physics::kUnlimited, triggers);
    // Objects, not colliders: a target with several colliders in range is damaged once.
    struck_.clear();
    for (Collider* c : found) {
        SceneObject o = c->object();
        if (ignored(o)) continue;
        SceneObject t = target_of(o);
        if (t && std::find(struck_.begin(), struck_.end(), t) == struck_.end())
            struck_.push_back(t);
    }
    // Handles: a receiver may destroy another target, or change this list's owner.
    for (size_t i = 0; i < struck_.size(); ++i)
        if (struck_[i]) deliver(struck_[i]);
}

void Projectile::deliver(SceneObject target) {
    // The record lives in the message across hits: refilling it costs no allocation per hit.
    auto* any = std::get_if<std::any>(&message_.v);
    DamageRecord* record = any ? std::any_cast<DamageRecord>(any) : nullptr;
    if (!record) {
        message_ = Value::record(DamageRecord{});
        record = std::any_cast<DamageRecord>(std::get_if<std::any>(&message_.v));
    }
    record->Damage = Damage;
    record->Owner = owner_;
    target.send_message("ApplyDamage", message_);
}

void Projectile::finish() {
    ended_ = true;
    world().service<ObjectPool>().release(object());
}

MS_REGISTER_TYPE(Projectile);

}  // namespace platform
