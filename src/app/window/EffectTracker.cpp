/*
 * Turns what one walk of the world saw into short-lived effects. The saw_ calls come first and
 * stamp their entries with frame_; update() then takes a shot without the current stamp as ended,
 * while a new entry means something just appeared. Effects live in sparks_ and debris_, which
 * update() moves, ages and writes to the SceneFrame, whereas pickups_ and rigs_ last one frame and
 * are emptied there. Call update() once after each walk: it alone advances frame_ and now_, so
 * effects started during the walk carry the previous update's time.
 */
#include "app/window/EffectTracker.h"

#include <algorithm>
#include <cmath>

#include "app/window/SceneView.h"
#include "platform/core/World.h"
#include "platform/weapons/Projectile.h"
#include "progress/MyGameManager.h"

namespace frontend {

using platform::SceneObject;

namespace {

// At these limits new particles are skipped; live ones are not cut short to make room.
constexpr size_t kMaxSparks = 3000;
constexpr size_t kMaxDebris = 300;
constexpr float kHitFlash_s = 0.35f;

// Index in the high half, generation in the low half: index 3, generation 2 gives
// 0x0000000300000002. An index used again under another generation thus gets an entry of its own.
uint64_t key_of(SceneObject o) { return (uint64_t(o.id().index) << 32) | o.id().generation; }

}  // namespace

float EffectTracker::random01() {
    // The product wraps at 32 bits by design. The low 8 bits, the least random of such a
    // generator, are dropped, and the other 24 fit a float exactly, so the result is at least 0
    // and always below 1. The seed is fixed, so each run draws the same sequence.
    rng_ = rng_ * 1664525u + 1013904223u;
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

Vec3 EffectTracker::random_dir() {
    for (int i = 0; i < 8; ++i) {
        const Vec3 v(random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1);
        const float l = glm::length(v);
        // Points outside the unit ball are thrown away, or directions would crowd towards the
        // cube's corners; points near the centre go too, since dividing by a tiny length is
        // unstable. About half the draws pass, so the upward fallback after eight misses is rare.
        if (l > 0.05f && l <= 1.0f) return v / l;
    }
    return Vec3(0, 1, 0);
}

void EffectTracker::saw_projectile(const platform::Projectile& p) {
    const uint64_t k = (uint64_t(p.id().index) << 32) | p.id().generation;
    const Vec3 pos = p.object().position();
    auto [it, fresh] = shots_.try_emplace(k);
    Shot& s = it->second;
    // A pooled shot comes back younger: it was fired again.
    const bool launched = fresh || s.seen + 1 < frame_ || p.age() < s.age;
    if (launched) {
        s = Shot{};
        // Starting from here, a missile's first puff waits until it has flown 0.6 units.
        s.last_smoke = pos;
        // Walks the shot back to where it was fired: at speed 80 and age 0.05 that is 4 units. At
        // 6 units or more the estimate is not used and the flash appears at the shot itself.
        const Vec3 muzzle = pos - p.direction() * (p.speed() * p.age());
        muzzle_flash(glm::length(muzzle - pos) < 6.0f ? muzzle : pos, p.direction());
    }
    s.position = pos;
    s.direction = p.direction();
    s.age = p.age();
    s.lifetime = p.Lifetime;
    s.missile = p.ExplosionRadius > 0.0f;
    s.seen = frame_;
}

void EffectTracker::saw_blast(SceneObject o, float radius) {
    auto [it, fresh] = blasts_.try_emplace(key_of(o));
    // An object that was away for at least one frame counts as a new blast. Radius 6 gives size
    // 2.1, while radius 20 would give 7 and is held at 5.
    if (fresh || it->second.seen + 1 < frame_) explosion(o.position(), std::clamp(radius * 0.35f, 1.0f, 5.0f));
    it->second.seen = frame_;
}

void EffectTracker::saw_pickup(SceneObject o, Vec4 colour) { pickups_.push_back({o.position(), colour}); }

void EffectTracker::saw_conversion(SceneObject o) {
    auto [it, fresh] = conversions_.try_emplace(key_of(o));
    if (fresh || it->second.seen + 1 < frame_) {
        // Kept while the rig stays in view, so the swirl's phase runs on from this moment instead
        // of restarting each frame.
        it->second.since = now_;
        sparks(o.position() + Vec3(0, 1.2f, 0), 30, Vec4(0.5f, 0.85f, 1.0f, 1.0f));
    }
    it->second.seen = frame_;
    rigs_.emplace_back(o.position(), it->second.since);
}

void EffectTracker::muzzle_flash(const Vec3& at, const Vec3& dir) {
    if (sparks_.size() >= kMaxSparks) return;
    Spark f;
    f.position = at;
    f.velocity = dir * 2.0f;
    f.born = now_;
    f.life = 0.07f;
    f.size0 = 1.1f;
    f.size1 = 0.6f;
    f.colour0 = Vec4(1.0f, 0.9f, 0.55f, 1.0f);
    f.colour1 = Vec4(1.0f, 0.5f, 0.1f, 0.0f);
    sparks_.push_back(f);
    // The same spark again as a smaller, whiter core just ahead; it keeps the velocity, life and
    // end colour set above.
    f.position = at + dir * 0.4f;
    f.size0 = 0.6f;
    f.colour0 = Vec4(1.0f, 1.0f, 0.9f, 1.0f);
    sparks_.push_back(f);
}

void EffectTracker::sparks(const Vec3& at, int count, const Vec4& colour) {
    for (int i = 0; i < count && sparks_.size() < kMaxSparks; ++i) {
        Spark s;
        s.position = at;
        s.velocity = random_dir() * (3.0f + 6.0f * random01());
        s.born = now_;
        s.life = 0.2f + 0.3f * random01();
        s.size0 = 0.18f;
        s.size1 = 0.05f;
        s.colour0 = colour;
        // Green and blue fade faster than red, so a spark cools towards orange as it goes
        // transparent.
        s.colour1 = Vec4(colour.x, colour.y * 0.5f, colour.z * 0.3f, 0.0f);
        s.gravity = 9.0f;
        sparks_.push_back(s);
    }
}

// size scales the whole effect. With room under the limits, one call adds 37 particles (1 flash, 9
// fire, 7 smoke, 20 sparks) and 10 pieces of debris.
void EffectTracker::explosion(const Vec3& at, float size) {
    auto add = [this](const Spark& s) {
        if (sparks_.size() < kMaxSparks) sparks_.push_back(s);
    };
    Spark flash;
    flash.position = at + Vec3(0, 0.5f, 0);
    flash.born = now_;
    flash.life = 0.15f;
    flash.size0 = size * 3.0f;
    flash.size1 = size * 4.0f;
    flash.colour0 = Vec4(1.0f, 0.95f, 0.8f, 1.0f);
    flash.colour1 = Vec4(1.0f, 0.7f, 0.3f, 0.0f);
    add(flash);
    for (int i = 0; i < 9; ++i) {  // the fireball
        Spark s;
        s.position = at + random_dir() * (size * 0.3f) + Vec3(0, 0.4f * size, 0);
        s.velocity = random_dir() * (size * (1.0f + random01())) + Vec3(0, size * 0.8f, 0);
        s.drag = 2.5f;
        s.born = now_;
        s.life = 0.45f + 0.35f * random01();
        s.size0 = size * (0.8f + 0.5f * random01());
        s.size1 = size * 1.8f;
        s.colour0 = Vec4(1.0f, 0.75f + 0.2f * random01(), 0.3f, 1.0f);
        s.colour1 = Vec4(0.8f, 0.15f, 0.02f, 0.0f);
        add(s);
    }
    for (int i = 0; i < 7; ++i) {  // smoke, rising after the fire
        Spark s;
        s.position = at + random_dir() * (size * 0.5f) + Vec3(0, 0.5f * size, 0);
        s.velocity = random_dir() * size * 0.6f + Vec3(0, 1.5f + random01(), 0);
        s.drag = 0.8f;
        // Born in the future: until 0.1 s has passed its age is negative, and update() moves it
        // without drawing it.
        s.born = now_ + 0.1;
        s.life = 1.6f + random01();
        s.size0 = size * 1.0f;
        s.size1 = size * 2.6f;
        const float g = 0.18f + 0.12f * random01();
        s.colour0 = Vec4(g, g, g, 0.75f);
        s.colour1 = Vec4(g * 1.4f, g * 1.4f, g * 1.4f, 0.0f);
        // Added light can only brighten, so dark smoke has to be blended normally.
        s.additive = false;
        add(s);
    }
    sparks(at + Vec3(0, 0.3f, 0), 20, Vec4(1.0f, 0.8f, 0.4f, 1.0f));
    for (int i = 0; i < 10 && debris_.size() < kMaxDebris; ++i) {
        Debris d;
        d.position = at + Vec3(0, 0.5f, 0);
        const Vec3 out = random_dir();
        // The vertical part is at least 0.6, so debris always starts upwards. Speed grows with the
        // root of size: size 4 throws twice as fast as size 1.
        d.velocity = Vec3(out.x, std::abs(out.y) + 0.6f, out.z) * (5.0f + 6.0f * random01()) * std::sqrt(size);
        d.axis = random_dir();
        d.born = now_;
        d.life = 1.4f + 0.8f * random01();
        d.size = 0.15f + 0.25f * random01() * size;
        d.spin = 4.0f + 10.0f * random01();
        const float g = 0.15f + 0.2f * random01();
        d.colour = Vec4(g, g * 0.95f, g * 0.9f, 1.0f);
        debris_.push_back(d);
    }
}

void EffectTracker::update(platform::World& world, SceneFrame& out) {
    const double t = world.clock().time();
    // A paused clock gives 0, and so does one that went back. After a long hitch particles move at
    // most 0.1 s, though their age still follows the real clock.
    const float dt = static_cast<float>(std::clamp(t - now_, 0.0, 0.1));
    now_ = t;
    // A new scene: what the old one showed is gone, and its shots did not strike anything.
    const double since_load = world.clock().time_since_level_load();
    // Time since load falls only when a level has loaded, for instance from 42.0 to 0.3. Setting
    // last_health_ to -1 keeps the new scene's health from being compared with the old one's.
    if (since_load < since_load_) {
        shots_.clear();
        sparks_.clear();
        debris_.clear();
        last_health_ = -1;
        flash_until_ = -1.0;
    }
    since_load_ = since_load;

    // Shots: streaks in flight; the ones that went since the last frame ended.
    for (auto it = shots_.begin(); it != shots_.end();) {
        Shot& s = it->second;
        if (s.seen != frame_) {
            // The last age seen lies a little before the end, so 0.05 s is allowed for. With a
            // lifetime of 2, a shot last seen at 1.96 simply ran out, while one at 1.2 struck
            // something. A lifetime of zero or less counts as no limit, so such a shot always
            // struck.
            const bool struck = s.lifetime <= 0.0f || s.age < s.lifetime - 0.05f;
            if (struck && s.missile) explosion(s.position, 2.0f);
            else if (struck) sparks(s.position, 8, Vec4(1.0f, 0.85f, 0.4f, 1.0f));
            it = shots_.erase(it);
            continue;
        }
        const float len = s.missile ? 1.2f : 5.0f;
        out.streaks.push_back({s.position - s.direction * len, s.position, s.missile ? 0.4f : 0.3f,
                               s.missile ? Vec4(1.0f, 0.6f, 0.2f, 1.0f) : Vec4(1.0f, 0.9f, 0.45f, 1.0f)});
        // Puffs are spaced by distance flown, not by frames, so the trail's density does not
        // follow the frame rate.
        if (s.missile && glm::distance(s.position, s.last_smoke) > 0.6f && sparks_.size() < kMaxSparks) {
            Spark smoke;
            smoke.position = s.position - s.direction * 0.8f;
            smoke.velocity = Vec3(0, 0.6f, 0) + random_dir() * 0.3f;
            smoke.born = now_;
            smoke.life = 1.1f;
            smoke.size0 = 0.5f;
            smoke.size1 = 1.6f;
            smoke.colour0 = Vec4(0.75f, 0.75f, 0.75f, 0.55f);
            smoke.colour1 = Vec4(0.9f, 0.9f, 0.9f, 0.0f);
            smoke.additive = false;
            sparks_.push_back(smoke);
            s.last_smoke = s.position;
        }
        ++it;
    }
    // Entries outlive their object for a while: one last seen in frame 100 goes in frame 221. The
    // maps stay small this way.
    for (auto* m : {&blasts_, &conversions_})
        for (auto it = m->begin(); it != m->end();) it = it->second.seen + 120 < frame_ ? m->erase(it) : std::next(it);

    // Live sparks, fire and smoke.
    for (size_t i = 0; i < sparks_.size();) {
        Spark& s = sparks_[i];
        const float age = static_cast<float>(now_ - s.born);
        if (age > s.life) {
            // The last spark fills the gap and i stays put, so the moved one is checked next. This
            // avoids shifting the array but does not keep its order.
            s = sparks_.back();
            sparks_.pop_back();
            continue;
        }
        s.velocity.y -= s.gravity * dt;
        // The floor at 0 keeps strong drag over a long step from reversing the motion. Drag 2.5
        // over 0.1 s leaves 0.75 of the speed.
        s.velocity *= std::max(0.0f, 1.0f - s.drag * dt);
        s.position += s.velocity * dt;
        if (age >= 0.0f) {
            const float f = age / s.life;
            out.billboards.push_back({s.position, glm::mix(s.size0, s.size1, f), glm::mix(s.colour0, s.colour1, f), s.additive});
        }
        ++i;
    }
    // Debris parts fly out and tumble, bounce once on the ground and fade.
    for (size_t i = 0; i < debris_.size();) {
        Debris& d = debris_[i];
        const float age = static_cast<float>(now_ - d.born);
        if (age > d.life) {
            d = debris_.back();
            debris_.pop_back();
            continue;
        }
        d.velocity.y -= 9.81f * dt;
        d.position += d.velocity * dt;
        // The ground is taken to be y = 0, with the centre resting half a size above it. Testing
        // for downward motion keeps a part that is already rising from being turned back: falling
        // at 6, it leaves at 1.8.
        if (d.position.y < d.size * 0.5f && d.velocity.y < 0.0f) {
            d.position.y = d.size * 0.5f;
            d.velocity = Vec3(d.velocity.x * 0.5f, -d.velocity.y * 0.3f, d.velocity.z * 0.5f);
            d.spin *= 0.5f;
        }
        DrawItem item;
        item.mesh.shape = MeshShape::Box;
        // Applied right to left: the box is scaled, turned about its own centre, then moved into
        // place.
        item.model = glm::translate(glm::mat4(1.0f), d.position) * glm::rotate(glm::mat4(1.0f), d.spin * age, d.axis) *
                     glm::scale(glm::mat4(1.0f), Vec3(d.size, d.size * 0.6f, d.size * 0.8f));
        item.color = d.colour;
        // The ember glow fades to nothing in the first half second.
        item.emissive = Vec3(0.6f, 0.25f, 0.05f) * std::max(0.0f, 1.0f - age * 2.0f);
        out.items.push_back(item);
        ++i;
    }
    // Pickups glow and pulse.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(now_) * 4.0f);
    for (const Glow& g : pickups_) {
        out.billboards.push_back({g.position + Vec3(0, 0.2f, 0), 2.0f + 0.5f * pulse, Vec4(Vec3(g.colour), 0.35f + 0.2f * pulse), true});
        out.billboards.push_back({g.position + Vec3(0, 0.2f, 0), 0.9f, Vec4(1.0f, 1.0f, 0.9f, 0.35f), true});
    }
    pickups_.clear();
    // Conversion: a swirl of light climbing the rig while it plays.
    for (const auto& [p, since] : rigs_) {
        const float a = static_cast<float>(now_ - since);
        for (int i = 0; i < 18; ++i) {
            const float u = static_cast<float>(i) / 18.0f;
            const float ang = a * 5.0f + u * 6.2831853f * 2.0f;
            // Points climb 1.6 units per second and wrap at 3.2: at a = 1.5 and u = 0.5 the sum
            // 4.0 becomes 0.8. Opacity reaches zero at the top, which hides the jump back down.
            const float h = std::fmod(a * 1.6f + u * 3.2f, 3.2f);
            const float r = 1.9f - 0.25f * h;
            out.billboards.push_back({p + Vec3(std::cos(ang) * r, h, std::sin(ang) * r), 0.45f,
                                      Vec4(0.45f, 0.8f, 1.0f, 0.8f * (1.0f - h / 3.2f)), true});
        }
        out.billboards.push_back({p + Vec3(0, 1.2f, 0), 4.5f, Vec4(0.3f, 0.6f, 1.0f, 0.25f), true});
    }
    rigs_.clear();

    // The player was hit: the HUD flashes red for a moment.
    const int health = MyGameManager::PlayerHealth;
    // Only a drop counts, not healing, and -1 means there is no earlier value. Another hit during
    // a flash starts it again at full strength; with 0.07 s left, hit_flash is 0.2.
    if (last_health_ >= 0 && health < last_health_) flash_until_ = now_ + kHitFlash_s;
    last_health_ = health;
    out.hit_flash = flash_until_ > now_ ? static_cast<float>((flash_until_ - now_) / kHitFlash_s) : 0.0f;
    // Must come last: the checks above compare stamps with the number the walk used, and raising
    // it sooner would make every shot look ended.
    ++frame_;
}

}  // namespace frontend
