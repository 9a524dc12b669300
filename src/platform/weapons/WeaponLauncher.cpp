/*
 * Turns calls to Shoot into pooled projectiles, paced by the fire interval and by a magazine that
 * refills on the game clock. A reload is kept as a flag with a start and an end time, and
 * refresh_reload ends it once the clock gets there. Shoot, Reload and the frame update all go
 * through refresh_reload, so a due reload is settled by whichever runs first. The const queries
 * work out the same state from the clock without writing it.
 */
#include "platform/weapons/WeaponLauncher.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Projectile.h"

namespace platform {

namespace {
// Game time is a sum of float frame steps: a shot due at 0.12 s must not slip a frame because
// the clock reads 0.11999.
constexpr double kTimeSlack_s = 1e-5;
}  // namespace

void WeaponLauncher::describe(Type<WeaponLauncher>& t) {
    t.field("TargetTag", &WeaponLauncher::TargetTag)
        .field("Active", &WeaponLauncher::Active)
        .field("ProjectileTemplate", &WeaponLauncher::ProjectileTemplate)
        .field("FireInterval", &WeaponLauncher::FireInterval)
        .field("AmmoMax", &WeaponLauncher::AmmoMax)
        .field("Ammo", &WeaponLauncher::Ammo)
        .field("InfinityAmmo", &WeaponLauncher::InfinityAmmo)
        .field("ReloadTime", &WeaponLauncher::ReloadTime)
        .field("Icon", &WeaponLauncher::Icon)
        .field("Muzzle", &WeaponLauncher::Muzzle)
        .field("MuzzleOffset", &WeaponLauncher::MuzzleOffset)
        .field("Spread", &WeaponLauncher::Spread)
        .field("ProjectileSpeed", &WeaponLauncher::ProjectileSpeed)
        .field("Owner", &WeaponLauncher::Owner)
        .op("Shoot", &WeaponLauncher::Shoot)
        .op("Reload", &WeaponLauncher::Reload);
}

// Replaces unusable settings with working ones. AmmoMax is corrected before Ammo, because the
// range check on Ammo depends on it.
void WeaponLauncher::on_create() {
    const std::string where = "WeaponLauncher on '" + object().path() + "': ";
    // The isfinite test is needed for NaN: it compares false with everything, so `< 0` alone would
    // let it through to the timing sums.
    if (!std::isfinite(FireInterval) || FireInterval < 0.0f) {
        log_warning(where, "FireInterval ", FireInterval, " must be seconds >= 0; using 0.1");
        FireInterval = 0.1f;
    }
    if (!std::isfinite(ReloadTime) || ReloadTime < 0.0f) {
        log_warning(where, "ReloadTime ", ReloadTime, " must be seconds >= 0; using 1");
        ReloadTime = 1.0f;
    }
    if (!std::isfinite(Spread) || Spread < 0.0f || Spread > 180.0f) {
        log_warning(where, "Spread ", Spread, " must be degrees from 0 to 180; using 0");
        Spread = 0.0f;
    }
    if (AmmoMax < 1 && !InfinityAmmo) {
        log_warning(where, "AmmoMax ", AmmoMax,
                    " leaves it nothing to fire; give a magazine size >= 1 or set InfinityAmmo. "
                    "Using 1");
        AmmoMax = 1;
    }
    // With AmmoMax 30, the default -1 becomes 30, while 0 is kept: such a launcher starts empty
    // and its first permitted Shoot begins a reload.
    if (Ammo < 0 || Ammo > AmmoMax) Ammo = AmmoMax;
    if (ProjectileTemplate.empty())
        log_warning(where, "no ProjectileTemplate; it will not fire until one is set");
}

// Settles a due reload even when nobody calls Shoot, so the Ammo field itself is refilled.
void WeaponLauncher::on_update() {
    refresh_reload();
}

void WeaponLauncher::refresh_reload() {
    if (!reloading_) return;
    // With an end time of 1.0, a clock at 0.999995 already counts as there, since the slack lifts
    // it to 1.000005.
    if (world().clock().time() + kTimeSlack_s < reload_end_s_) return;
    reloading_ = false;
    Ammo = AmmoMax;
}

void WeaponLauncher::start_reload(double now_s) {
    // A call during a reload leaves the end time alone, so repeated requests cannot keep pushing
    // it back.
    if (InfinityAmmo || reloading_) return;
    reloading_ = true;
    reload_start_s_ = now_s;
    reload_end_s_ = now_s + ReloadTime;
    refresh_reload();  // a reload time of 0 is done at once
}

void WeaponLauncher::Reload() {
    refresh_reload();
    // A partial magazine may be reloaded: with 12 of 30 left, Ammo stays 12 until the reload ends
    // and is then set to 30, not added to.
    if (Ammo >= AmmoMax) return;
    start_reload(world().clock().time());
}

bool WeaponLauncher::is_reloading() const {
    return reloading_ && world().clock().time() + kTimeSlack_s < reload_end_s_;
}

float WeaponLauncher::reload_progress() const {
    if (!is_reloading()) return 1.0f;
    const double span = reload_end_s_ - reload_start_s_;
    if (span <= 0.0) return 1.0f;
    // A 2 s reload begun at 10.0 reads 0.25 at 10.5.
    const double done = (world().clock().time() - reload_start_s_) / span;
    return static_cast<float>(std::clamp(done, 0.0, 1.0));
}

int WeaponLauncher::ammo() const {
    // Between a reload's end time and the next refresh_reload the field still holds the old count,
    // so the full magazine is reported here.
    if (reloading_ && !is_reloading()) return AmmoMax;
    return Ammo < 0 || Ammo > AmmoMax ? AmmoMax : Ammo;
}

SceneObject WeaponLauncher::owner() const {
    if (Owner) return Owner;
    for (SceneObject o = object(); o; o = o.parent())
        if (o.tag() != "Untagged") return o;
    return object().root();
}

Vec3 WeaponLauncher::muzzle_position() const {
    return Muzzle ? Muzzle.position() : object().transform_point(MuzzleOffset);
}

// A Muzzle object supplies only the position; its rotation does not steer the shot.
Vec3 WeaponLauncher::muzzle_direction() const {
    return object().forward();
}

Vec3 WeaponLauncher::spread_direction() {
    const Vec3 forward = muzzle_direction();
    if (Spread <= 0.0f) return forward;
    // Uniform over the cone's cap: the cosine of the angle off forward is uniform.
    Random& rng = world().random();
    // With Spread 60, cos_max is 0.5; a random value of 0.5 then gives cos_a 0.75, about 41
    // degrees off forward.
    const float cos_max = std::cos(glm::radians(Spread));
    const float cos_a = 1.0f - rng.value() * (1.0f - cos_max);
    // Rounding can carry cos_a slightly past 1 in size; the max keeps the square root from turning
    // that into NaN.
    const float sin_a = std::sqrt(std::max(0.0f, 1.0f - cos_a * cos_a));
    const float around = glm::radians(rng.range(0.0f, 360.0f));
    const Vec3 right = object().right(), up = object().up();
    return glm::normalize(forward * cos_a +
                          (right * std::cos(around) + up * std::sin(around)) * sin_a);
}

bool WeaponLauncher::Shoot() {
    if (!is_active_and_enabled() || !Active) return false;
    World& w = world();
    // With a FireInterval of 0 the interval check below would pass even on a stopped clock, so a
    // pause is refused here.
    if (w.clock().time_scale() <= 0.0f) return false;
    refresh_reload();
    if (reloading_) return false;
    const double now = w.clock().time();
    if (Ammo < 0 || Ammo > AmmoMax) Ammo = AmmoMax;  // set from code after creation
    // An empty magazine starts its reload before the interval is checked. This call returns false
    // even if a ReloadTime of 0 refills it at once.
    if (!InfinityAmmo && Ammo <= 0) {
        start_reload(now);
        return false;
    }
    if (now + kTimeSlack_s < next_fire_s_) return false;
    // The failed template is remembered by name, so setting a different one makes the launcher try
    // again.
    if (ProjectileTemplate.empty() || ProjectileTemplate.name == broken_template_) return false;

    const Vec3 dir = spread_direction();
    ObjectPool& pool = w.service<ObjectPool>();
    SceneObject shot = pool.spawn(ProjectileTemplate.name, muzzle_position(),
                                  quat_look_rotation(dir, object().up()));
    if (!shot) {
        broken_template_ = ProjectileTemplate.name;
        log_error("WeaponLauncher on '", object().path(), "': projectile template '",
                  ProjectileTemplate.name,
                  "' could not be spawned; this launcher will not fire it");
        return false;
    }
    auto* projectile = shot.get_component<Projectile>();
    if (!projectile) {
        broken_template_ = ProjectileTemplate.name;
        log_error("WeaponLauncher on '", object().path(), "': template '", ProjectileTemplate.name,
                  "' has no Projectile component on its root; add one. Not fired");
        // The object has already been taken from the pool, so it is handed back rather than left
        // in the scene.
        pool.release(shot);
        return false;
    }
    projectile->launch(owner(), TargetTag, dir, ProjectileSpeed);

    // Keep the rate when frames do not divide the interval (a shot due mid-frame leaves this
    // frame and the next one is due an interval after it was due), but never bank shots across a
    // pause in firing.
    const double base = now - next_fire_s_ <= FireInterval ? next_fire_s_ : now;
    next_fire_s_ = base + FireInterval;
    ++shots_;
    // Unlimited ammo skips the decrement altogether. Otherwise Ammo is settled before
    // start_reload, which may refill it within the call when ReloadTime is 0.
    if (!InfinityAmmo && --Ammo <= 0) {
        Ammo = 0;
        start_reload(now);
    }
    return true;
}

MS_REGISTER_TYPE(WeaponLauncher);

}  // namespace platform
