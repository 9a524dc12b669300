#pragma once
// Tiny scenes for the enemy tests: a scenes folder with shot, effect and ragdoll templates,
// boxes and bodies to place, and an enemy gun.
#include <string>
#include <vector>

#include "enemies/DamageManager.h"
#include "enemies/EnemyDamage.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/WeaponLauncher.h"
#include "support/WorldFixture.h"

namespace enemies_test {

/// Counts the collisions its object hears.
class ContactProbe : public platform::Behaviour {
public:
    int enters = 0;
    void on_collision_enter(const platform::Contact&) override { ++enters; }
};

class EnemyArena : public testing_support::WorldFixture {
protected:
    static constexpr float kDt = 0.02f;  // one physics step per frame

    EnemyArena() {
        use_scene_dir({"Arena"});
        // An enemy shot: the kit's Projectile only moves it (no targets, no damage of its own,
        // no lifetime); EnemyDamage hurts and ends it. 10 units/s: 0.2 units a frame.
        write_template("EnemyShot", R"({"name": "EnemyShot", "tag": "EnemyBullet", "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.2}},
            {"type": "Rigidbody", "fields": {"use_gravity": false}},
            {"type": "Projectile", "fields": {"Speed": 10, "Lifetime": 0, "Damage": 0,
              "PassThrough": true, "TargetTag": []}},
            {"type": "EnemyDamage", "fields": {"Damage": 30, "TimeActive": 10,
              "Effect": "Spark"}}]})");
        write_template("Spark", R"({"name": "Spark"})");
        write_template("CarWreck", R"({"name": "CarWreck"})");
        write_template("RobotWreck", R"({"name": "RobotWreck"})");
    }

    void steps(int n) { frames(n, kDt); }
    platform::ObjectPool& pool() { return world().service<platform::ObjectPool>(); }
    platform::Physics& physics() { return world().service<platform::Physics>(); }
    double now() const { return world_->clock().time(); }

    /// A box of `size` at pos with that tag; a body without gravity when `body`.
    platform::SceneObject box(const std::string& name, const std::string& tag,
                              const platform::Vec3& pos, bool body = false,
                              const platform::Vec3& size = platform::Vec3(1.0f)) {
        platform::SceneObject o = world().create_object(name);
        o.set_tag(tag);
        o.set_position(pos);
        o.add_component<platform::BoxCollider>()->size = size;
        if (body) o.add_component<platform::Rigidbody>()->use_gravity = false;
        return o;
    }
    /// A health component on o with hp hit points.
    DamageManager* health(platform::SceneObject o, int hp, bool player = false) {
        auto* d = o.add_component<DamageManager>();
        d->HP = hp;
        d->isPlayerhelth = player;
        return d;
    }
    /// An enemy gun on `holder` (its owner) facing +z, with no targets of its own.
    platform::WeaponLauncher* gun(platform::SceneObject holder,
                                  const std::string& shot = "EnemyShot") {
        platform::SceneObject o = world().create_object("Gun", holder);
        o.set_active(false);
        o.set_local_position(platform::Vec3(0.0f));
        auto* g = o.add_component<platform::WeaponLauncher>();
        g->ProjectileTemplate = {shot};
        g->TargetTag = {};
        g->InfinityAmmo = true;
        g->FireInterval = 0.0f;
        o.set_active(true);
        return g;
    }
    /// Shots in flight.
    std::vector<EnemyDamage*> flying() const { return world_->find_all<EnemyDamage>(); }
    /// Fires once; returns the shot (still waiting for its first frame).
    EnemyDamage* fire(platform::WeaponLauncher& g) {
        EXPECT_TRUE(g.Shoot());
        auto shots = flying();
        return shots.size() == 1 ? shots[0] : nullptr;
    }
    /// Runs frames until no shot flies (at most max_frames); true when all ended.
    bool settle(int max_frames = 300) {
        for (int i = 0; i < max_frames && !flying().empty(); ++i) steps(1);
        return flying().empty();
    }
};

}  // namespace enemies_test
