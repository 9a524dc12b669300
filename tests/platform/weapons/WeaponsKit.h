#pragma once
// Tiny scenes for the weapon tests: projectile templates written into the test's scenes folder,
// launchers, boxes to shoot at and a receiver that writes down the damage it takes.
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/core/DamageRecord.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Projectile.h"
#include "platform/weapons/WeaponLauncher.h"
#include "support/WorldFixture.h"

namespace weapons_test {

/// Writes down every "ApplyDamage" it receives.
class DamageProbe : public platform::Behaviour {
public:
    std::vector<platform::DamageRecord> hits;
    void ApplyDamage(platform::DamageRecord d) { hits.push_back(d); }
    float total() const;
    static void describe(platform::Type<DamageProbe>& t);
};

class WeaponsFixture : public testing_support::WorldFixture {
protected:
    static constexpr float kDt = 0.02f;  // one physics step per frame; divides the intervals used

    WeaponsFixture();

    platform::ObjectPool& pool() { return world().service<platform::ObjectPool>(); }
    void steps(int n) { frames(n, kDt); }

    /// A launcher at pos facing +z (or `yaw_deg` about y), configured before it is created.
    platform::WeaponLauncher* gun(const platform::Vec3& pos,
                                  const std::function<void(platform::WeaponLauncher&)>& setup = {},
                                  const std::string& projectile = "Shot",
                                  platform::SceneObject parent = {});
    /// A box collider of `size` at pos with that tag and a DamageProbe.
    DamageProbe* target(const std::string& name, const platform::Vec3& pos,
                        const std::string& tag = "Enemy",
                        const platform::Vec3& size = platform::Vec3(1.0f));
    /// Projectiles in flight (active in the scene).
    std::vector<platform::Projectile*> in_flight() const {
        return world_->find_all<platform::Projectile>();
    }
    /// Fires once and runs frames until no projectile is in flight (at most `max_frames`).
    void fire_and_settle(platform::WeaponLauncher& g, int max_frames = 200);
};

}  // namespace weapons_test
