#pragma once
// Projectile: a shot in flight. It moves along its direction at Speed units per second of game
// time and sweeps a line from where it was to where it is each frame, so a fast shot cannot skip
// through a thin target between two frames. The first collider on that line decides: its owner's
// colliders (and the projectile's own) are passed through; an object carrying one of the target
// tags takes "ApplyDamage"; anything else stops the shot unless PassThrough is set. A shot ends
// by returning to the object pool (or being destroyed when it did not come from one).
//
// Which object is hit: the hit collider's object, or its nearest ancestor, whose tag is in the
// target list. That object receives the message (no receiver required). docs/weapons.md.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace platform {

class Projectile : public Behaviour {
public:
    float Speed = 60.0f;            // units per second
    float Lifetime = 3.0f;          // seconds of game time; 0 or less: until it hits something
    float Damage = 10.0f;           // per hit, and per object in the blast
    float ExplosionRadius = 0.0f;   // > 0: the impact damages every target within it instead
    TemplateName ImpactEffect;      // spawned where the shot ends on a hit; none for nothing
    float ImpactEffectTime = 2.0f;  // seconds before the effect is taken away
    bool PassThrough = false;       // non-target colliders do not stop the shot
    bool HitTriggers = false;       // trigger colliders count as hits
    /// The shot's own behaviours judge its hits: each collider the line meets (besides the
    /// owner's) goes to them as "OnProjectileHit" with the object hit; the shot itself neither
    /// damages nor stops, and flies on unless a receiver ends it (End()).
    bool ReportHits = false;
    LayerMask HitMask{Physics::kDefaultRaycastLayers};
    /// Targets of a shot placed or spawned without a launcher; a launcher gives its own.
    std::vector<std::string> TargetTag = {"Enemy"};

    /// Sends the shot off: who fired it (immune, and named in the damage record), what it may
    /// damage, which way it flies (normalised here) and, when speed_override > 0, how fast.
    void launch(SceneObject owner, const std::vector<std::string>& target_tags,
                const Vec3& direction, float speed_override);
    /// Ends the shot now (no impact): back to the pool.
    void End();

    /// What launch() was given: the owner, the tags, the direction (normalised), the speed used.
    SceneObject owner() const { return owner_; }
    const std::vector<std::string>& target_tags() const { return tags_; }
    Vec3 direction() const { return direction_; }
    float speed() const { return speed_; }
    /// Seconds of game time in flight.
    float age() const { return age_; }
    /// The object of `hit` or its nearest ancestor carrying one of the target tags, or null.
    SceneObject target_of(SceneObject hit) const;

    void on_enable() override;
    void on_update() override;

    static void describe(Type<Projectile>& t);

private:
    /// True when the line from `from` to `to` ended the shot.
    bool sweep(const Vec3& from, const Vec3& to);
    bool ignored(SceneObject hit) const;
    void impact(const Vec3& point, const Vec3& normal, SceneObject target);
    void blast(const Vec3& centre);
    void deliver(SceneObject target);
    void finish();

    SceneObject owner_;
    std::vector<std::string> tags_;
    Vec3 direction_{0.0f, 0.0f, 1.0f};
    float speed_ = 0.0f;
    float age_ = 0.0f;
    int64_t launched_frame_ = -1;
    bool ended_ = false;
    std::vector<SceneObject> struck_;  // scratch of blast(), kept for its capacity
    Value message_;                    // the damage record, built once and refilled per hit
};

}  // namespace platform
