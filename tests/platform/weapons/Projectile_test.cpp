/*
 * Fires shots from a launcher and follows them frame by frame until they hit, expire or are ended.
 * DamageProbe objects record the damage and owner they receive, and the pool's waiting count shows
 * whether a finished shot came back. The distances rest on the default shot covering 1 unit per
 * 0.02 s frame, so a count of steps is also a distance along z. Tests that loop over cases share
 * one world and destroy their objects before the next case.
 */
#include <gtest/gtest.h>

#include "WeaponsKit.h"
#include "platform/weapons/PooledObject.h"

using namespace platform;
using weapons_test::DamageProbe;
using weapons_test::WeaponsFixture;

namespace {

using Projectiles = WeaponsFixture;

// The plate case is the demanding one: at 60 units a frame the shot goes from z = 0 to beyond the
// plate at z = 20 in a single step, so looking only at where each frame ends would miss it.
TEST_F(Projectiles, AHitDeliversDamageAndOwnerToTheTaggedObject) {
    struct Case {
        const char* what;
        float speed;  // units per second (0.02 s frames)
        Vec3 target_size;
        bool collider_on_child;  // the box on an untagged child: its tagged parent takes the hit
    };
    const Case cases[] = {
        {"collider on the tagged object", 50.0f, Vec3(1.0f), false},
        {"collider on an untagged child", 50.0f, Vec3(1.0f), true},
        {"a plate 5 cm thick at 60 units a frame", 3000.0f, Vec3(4.0f, 4.0f, 0.05f), false},
    };
    for (const Case& c : cases) {
        SceneObject shooter = world().create_object("Shooter");
        // The launcher has no Owner set, so the tag is what makes this object the owner reported
        // with the damage.
        shooter.set_tag("Player");
        WeaponLauncher* g = gun(
            Vec3(0.0f), [&](WeaponLauncher& l) { l.ProjectileSpeed = c.speed; }, "Shot", shooter);
        DamageProbe* probe = nullptr;
        SceneObject enemy;
        // The probe sits on the tagged parent and the box on its child, so the hit has to climb
        // from the collider to the parent to be recorded.
        if (c.collider_on_child) {
            enemy = world().create_object("Enemy");
            enemy.set_tag("Enemy");
            enemy.set_position(Vec3(0.0f, 0.0f, 20.0f));
            probe = enemy.add_component<DamageProbe>();
            world().create_object("Body", enemy).add_component<BoxCollider>()->size = c.target_size;
        } else {
            probe = target("Enemy", Vec3(0.0f, 0.0f, 20.0f), "Enemy", c.target_size);
            enemy = probe->object();
        }
        fire_and_settle(*g);
        ASSERT_EQ(probe->hits.size(), 1u) << c.what;
        EXPECT_EQ(probe->hits[0].Damage, 7.0f) << c.what;
        EXPECT_EQ(probe->hits[0].Owner, shooter) << c.what;
        // Stays at one through all the cases because each shot reuses the copy the previous one
        // returned; a copy that was not reused would raise the count.
        EXPECT_EQ(pool().waiting("Shot"), 1u) << c.what << ": the shot went back to the pool";
        // Destruction takes effect with the next step, which must run before the following case
        // puts new objects in the same places.
        world().destroy(shooter);
        world().destroy(enemy);
        steps(1);
    }
}

TEST_F(Projectiles, WhatIsNotATargetStopsTheShotUnlessItPassesThrough) {
    for (bool pass_through : {false, true}) {
        WeaponLauncher* g = gun(Vec3(0.0f));
        SceneObject wall = target("Wall", Vec3(0.0f, 0.0f, 5.0f), "Untagged")->object();
        DamageProbe* walls_probe = wall.get_component<DamageProbe>();
        DamageProbe* enemy = target("Enemy", Vec3(0.0f, 0.0f, 10.0f));
        ASSERT_TRUE(g->Shoot());
        // Set on the copy in flight, before its first step, so it already holds when the shot
        // reaches the wall.
        in_flight()[0]->PassThrough = pass_through;
        for (int i = 0; i < 6; ++i) steps(1);  // 6 units: the wall's face is at 4.5
        if (!pass_through) {
            EXPECT_TRUE(in_flight().empty()) << "stopped at the wall";
            EXPECT_TRUE(walls_probe->hits.empty()) << "an untagged wall takes no damage";
        }
        // With the six before, 26 units of travel, well beyond the enemy's face at 9.5.
        steps(20);
        EXPECT_EQ(enemy->hits.size(), pass_through ? 1u : 0u) << "pass through " << pass_through;
        EXPECT_TRUE(walls_probe->hits.empty());
        world().destroy(g->object());
        world().destroy(wall);
        world().destroy(enemy->object());
        steps(1);
    }
}

TEST_F(Projectiles, TheShootersOwnCollidersAreIgnored) {
    // The shooter is itself tagged as a target, its box wraps the gun and its shield stands in
    // the line of fire: were it not immune, the shot would hit the shield.
    DamageProbe* shooter = target("Shooter", Vec3(0.0f), "Enemy", Vec3(3.0f));
    // The shield has no tag of its own, so a hit on it would count for the tagged shooter above
    // it.
    SceneObject shield = world().create_object("Shield", shooter->object());
    shield.set_local_position(Vec3(0.0f, 0.0f, 3.0f));
    shield.add_component<BoxCollider>()->size = Vec3(2.0f, 2.0f, 0.2f);
    SceneObject hand = world().create_object("Hand", shooter->object());
    WeaponLauncher* g = gun(Vec3(0.0f), {}, "Shot", hand);
    // Checked before firing because the immunity under test depends on the owner: the hand is
    // untagged, so the search must climb to the shooter.
    ASSERT_EQ(g->owner(), shooter->object());
    DamageProbe* enemy = target("Enemy", Vec3(0.0f, 0.0f, 10.0f));
    fire_and_settle(*g);
    EXPECT_TRUE(shooter->hits.empty());
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].Owner, shooter->object());
}

// Distances run from the impact at z = 9.5 to the nearest point of each box. Near's face is at
// 11.5, so 2 away, and it is hit although the wall stands between. The crate's closest corner is
// about 1.4 away, so it is its missing tag, not distance, that spares it.
TEST_F(Projectiles, ABlastDamagesEachTargetWithinItsRadiusOnce) {
    WeaponLauncher* g = gun(Vec3(0.0f), {}, "Rocket");
    target("Wall", Vec3(0.0f, 0.0f, 10.0f), "Untagged", Vec3(4.0f, 4.0f, 1.0f));  // face at 9.5
    DamageProbe* near = target("Near", Vec3(0.0f, 0.0f, 12.0f));                // 2 from the impact
    world().create_object("Arm", near->object()).add_component<BoxCollider>();  // a 2nd collider
    DamageProbe* far = target("Far", Vec3(6.0f, 0.0f, 9.5f));                   // 5.5 away
    DamageProbe* crate = target("Crate", Vec3(1.5f, 0.0f, 8.0f), "Untagged");   // near, untagged
    fire_and_settle(*g);
    ASSERT_EQ(near->hits.size(), 1u) << "once, though two of its colliders are in range";
    EXPECT_EQ(near->hits[0].Damage, 30.0f);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(crate->hits.empty());

    // The impact effect stays for its time, then goes back to the pool.
    const auto sparks = world().find_all<PooledObject>();
    int shown = 0;
    for (PooledObject* p : sparks)
        if (p->template_name() == "Spark") {
            ++shown;
            EXPECT_NEAR(p->object().position().z, 9.5f, 1e-3f);
        }
    EXPECT_EQ(shown, 1);
    // 24 frames are 0.48 s, just short of the effect's 0.5 s; the two after them bring it to 0.52
    // s.
    steps(24);
    EXPECT_EQ(pool().waiting("Spark"), 0u);
    steps(2);
    EXPECT_EQ(pool().waiting("Spark"), 1u) << "taken away 0.5 s after the impact";
}

TEST_F(Projectiles, LifetimeEndsTheShotAndReturnsItToThePool) {
    WeaponLauncher* g = gun(Vec3(0.0f));
    ASSERT_TRUE(g->Shoot());
    Projectile* p = in_flight()[0];
    // 99 frames are 1.98 s, the last moment before the 2 s lifetime runs out; two more carry the
    // shot past it.
    steps(99);
    ASSERT_EQ(in_flight().size(), 1u);
    EXPECT_NEAR(p->object().position().z, 99.0f, 1e-2f) << "1 unit a frame";
    steps(2);
    EXPECT_TRUE(in_flight().empty()) << "2 s of flight";
    EXPECT_EQ(pool().waiting("Shot"), 1u);
}

TEST_F(Projectiles, AFrozenGameHoldsShotsWhereTheyAre) {
    WeaponLauncher* g = gun(Vec3(0.0f));
    DamageProbe* enemy = target("Enemy", Vec3(0.0f, 0.0f, 10.0f));
    ASSERT_TRUE(g->Shoot());
    steps(3);
    Projectile* p = in_flight()[0];
    const Vec3 at = p->object().position();
    world().clock().set_time_scale(0.0f);
    // At normal speed this would be 10 s, five times the lifetime, so a shot still in flight shows
    // that its age stands still along with its position.
    steps(500);  // far longer than its lifetime
    EXPECT_EQ(p->object().position(), at);
    EXPECT_EQ(in_flight().size(), 1u);
    EXPECT_FALSE(g->Shoot());
    world().clock().set_time_scale(1.0f);
    // Ten units on top of the three already flown reach beyond the enemy's face at 9.5.
    steps(10);
    EXPECT_EQ(enemy->hits.size(), 1u) << "and it flies on afterwards";
}

TEST_F(Projectiles, DestroyingTheLauncherOrTheTargetMidFlightIsSafe) {
    SceneObject shooter = world().create_object("Shooter");
    WeaponLauncher* g = gun(Vec3(0.0f), {}, "Shot", shooter);
    DamageProbe* enemy = target("Enemy", Vec3(0.0f, 0.0f, 10.0f));
    ASSERT_TRUE(g->Shoot());
    steps(2);
    // The gun hangs under the shooter, so both go while the shot is only 2 units out.
    world().destroy(shooter);  // launcher and owner gone
    steps(12);
    ASSERT_EQ(enemy->hits.size(), 1u) << "the shot flies on";
    EXPECT_FALSE(enemy->hits[0].Owner.valid()) << "an owner that is gone reads as none";

    WeaponLauncher* g2 = gun(Vec3(0.0f));
    ASSERT_TRUE(g2->Shoot());
    steps(2);
    world().destroy(enemy->object());
    // 2.4 s, longer than the whole lifetime, so the shot must have ended by itself.
    steps(120);
    EXPECT_TRUE(in_flight().empty()) << "through where the target was, to the end of its life";
}

}  // namespace

namespace {

/// Writes down the hits its shot reports and ends the shot at the second one.
class HitJudge : public Behaviour {
public:
    // In order of arrival; the test reads it by index.
    std::vector<SceneObject> reported;
    void OnProjectileHit(SceneObject hit) {
        reported.push_back(hit);
        // Ends the shot from inside its own hit report. The judge must therefore sit on the same
        // object as the Projectile.
        if (reported.size() == 2) object().get_component<Projectile>()->End();
    }
    static void describe(Type<HitJudge>& t) { t.op("OnProjectileHit", &HitJudge::OnProjectileHit); }
};

}  // namespace

// Placed at global scope, between two anonymous namespaces. The class can still be named here
// because such a namespace stays visible within its own source file.
MS_REGISTER_TYPE(HitJudge);

namespace {

TEST_F(Projectiles, AShotThatReportsItsHitsLeavesTheJudgementToItsBehaviours) {
    WeaponLauncher* g = gun(Vec3(0.0f));
    DamageProbe* first = target("First", Vec3(0.0f, 0.0f, 5.0f));
    DamageProbe* second = target("Second", Vec3(0.0f, 0.0f, 10.0f), "Untagged");
    DamageProbe* third = target("Third", Vec3(0.0f, 0.0f, 15.0f));
    ASSERT_TRUE(g->Shoot());
    Projectile* shot = in_flight()[0];
    // Both the flag and the judge are added to the copy in flight before any step, so the first
    // hit is already reported.
    shot->ReportHits = true;
    auto* judge = shot->object().add_component<HitJudge>();
    // Stops as soon as the shot has ended; the limit of 40 frames keeps a shot that never ends
    // from hanging the test.
    for (int i = 0; i < 40 && !in_flight().empty(); ++i) steps(1);
    // The judge can still be read after the end because the pool keeps the finished copy instead
    // of destroying it.
    ASSERT_EQ(judge->reported.size(), 2u);
    EXPECT_EQ(judge->reported[0], first->object()) << "a target does not stop the shot";
    EXPECT_EQ(judge->reported[1], second->object());
    EXPECT_NEAR(judge->object().position().z, 9.5f, 0.05f) << "ended at the second box's face";
    EXPECT_TRUE(first->hits.empty() && second->hits.empty() && third->hits.empty())
        << "the kit itself damages nothing";
}

}  // namespace
