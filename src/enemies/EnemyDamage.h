#pragma once
// The damage dealer on every projectile an enemy gun fires. The weapons kit's Projectile moves
// the shot and reports what its line meets (ReportHits); this behaviour does the hurting: on a
// hit (or a physics collision, for shots that fly as bodies) it damages what it hit (or, when
// Explosive, every "Player"/"FlyCar" object within ExplosionRadius) and ends the shot. A shot
// also ends when its lifetime runs out. Ending returns a pooled shot to its pool, and each
// firing starts the lifetime and the owner afresh.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

class EnemyDamage : public platform::Behaviour {
public:
    platform::TemplateName Effect;  // spawned where the shot ends, removed after 5 s
    platform::SceneObject Owner;    // who fired; none: the projectile kit's shooter
    int Damage = 0;
    bool Explosive = false;
    float ExplosionRadius = 20.0f;
    bool HitedActive = true;  // the shot ends on contact
    float TimeActive = 0.0f;  // lifetime in game seconds; 0 or less: no limit
    bool RandomTimeActive = false;
    float timetemp = 0.0f;  // game time when the shot was fired

    void on_enable() override;
    void on_start() override;
    void on_fixed_update() override;
    void on_update() override;
    void on_collision_enter(const platform::Contact& contact) override;
    /// What the shot's line met, when the projectile kit reports its hits (ReportHits).
    void OnProjectileHit(platform::SceneObject other);

    /// Ends the shot: impact effect, blast when Explosive, back to the pool.
    void EndShot();

    static void describe(platform::Type<EnemyDamage>& t);

private:
    /// The shot's first-frame set-up, once per firing: lifetime, owner, owner collisions.
    void arm();
    void ignore_owner_collisions();
    void hit(platform::SceneObject other);
    void explode(const platform::Vec3& centre);
    bool from_owner(platform::SceneObject other) const;

    bool armed_ = false;
    bool ended_ = false;
    bool captured_ = false;  // the scene-set values below were read
    bool warned_ = false;
    float scene_time_active_ = 0.0f;
    platform::SceneObject scene_owner_;
    double start_s_ = 0.0;
    std::vector<platform::SceneObject> struck_;  // scratch of explode()
};
