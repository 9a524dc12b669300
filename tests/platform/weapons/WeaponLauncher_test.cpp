/*
 * Checks when a launcher fires, where its shots start and point, whom they belong to and what the
 * display shows of it. Most tests call Shoot() once per 0.02 s frame and count the calls that
 * return true, leaving the launcher to turn down those that come too early, during a reload or
 * while it may not fire. Time moves only through steps(), so expected shot times and reload
 * progress can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WeaponsKit.h"
#include "platform/kits/WeaponSystem.h"
#include "platform/weapons/WeaponHud.h"

using namespace platform;
using weapons_test::WeaponsFixture;

namespace {

using Launcher = WeaponsFixture;

// With 0.05 s, a first shot at 0.02 makes the next due at 0.07, which the frame at 0.08 fires, and
// the one after at 0.12, fired on time. Gaps of three and two frames alternate, which gives 20
// shots in 50 frames. An interval of zero fires on every call.
TEST_F(Launcher, ShootEveryFrameFiresAtTheLaunchersOwnRate) {
    struct Case {
        float interval_s;
        int expected;  // shots in 1 s of 0.02 s frames
    };
    // 0.05 s does not divide into 0.02 s frames: the rate still holds (20 a second, not the
    // 16.7 of "wait a whole interval from the frame that fired").
    const Case cases[] = {{0.1f, 10}, {0.25f, 4}, {0.05f, 20}, {0.0f, 50}};
    for (const Case& c : cases) {
        // Unlimited ammunition keeps reloads out of the count, so only the interval limits the
        // rate.
        WeaponLauncher* g = gun(Vec3(0.0f), [&](WeaponLauncher& l) {
            l.FireInterval = c.interval_s;
            l.InfinityAmmo = true;
        });
        int shots = 0;
        for (int f = 0; f < 50; ++f) {
            steps(1);
            shots += g->Shoot() ? 1 : 0;
        }
        EXPECT_EQ(shots, c.expected) << "interval " << c.interval_s;
        // The launcher's own counter must agree with the number of calls that returned true.
        EXPECT_EQ(g->shots_fired(), c.expected);
        world().destroy(g->object());
        steps(1);
    }
}

TEST_F(Launcher, EmptyMagazineReloadsThenFiresAgain) {
    WeaponLauncher* g = gun(Vec3(0.0f), [](WeaponLauncher& l) {
        l.FireInterval = 0.1f;
        l.AmmoMax = 3;
        l.ReloadTime = 0.5f;
    });
    EXPECT_EQ(g->Ammo, 3) << "starts full";
    std::vector<double> fired;
    // 75 frames end at 1.50 s, just before the shot that would be due at 1.52.
    for (int f = 0; f < 75; ++f) {
        steps(1);
        if (g->Shoot()) fired.push_back(world().clock().time());
        if (f == 14) {  // t = 0.30: 0.08 s into the reload that the third shot (0.22) started
            EXPECT_TRUE(g->is_reloading());
            EXPECT_EQ(g->ammo(), 0);
            // 0.08 s of a 0.5 s reload is 0.16; the display must show the same fraction.
            EXPECT_NEAR(g->reload_progress(), 0.16f, 1e-3f);
            const WeaponHudView hud = weapon_hud(g);
            EXPECT_TRUE(hud.reloading);
            EXPECT_NEAR(hud.reload_progress, 0.16f, 1e-3f);
        }
    }
    // The third shot empties the magazine at 0.22 and the reload adds 0.5, so firing resumes at
    // 0.72. The next three rounds are gone at 0.92, and the second reload ends at 1.42.
    const std::vector<double> expected = {0.02, 0.12, 0.22, 0.72, 0.82, 0.92, 1.42};
    ASSERT_EQ(fired.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(fired[i], expected[i], 1e-4) << i;
    EXPECT_EQ(g->Ammo, 2) << "one round of the second refill spent";
    EXPECT_FALSE(g->is_reloading());
}

TEST_F(Launcher, NothingFiresWhenItMustNot) {
    struct Case {
        const char* what;
        // Handed to gun() to configure the launcher, while the other function runs on the finished
        // launcher. Either may be empty.
        std::function<void(WeaponLauncher&)> setup;
        std::function<void(WeaponLauncher&)> then;
    };
    const Case cases[] = {
        {"not the active weapon", [](WeaponLauncher& l) { l.Active = false; }, {}},
        {"behaviour disabled", {}, [](WeaponLauncher& l) { l.set_enabled(false); }},
        {"object hidden", {}, [](WeaponLauncher& l) { l.object().set_active(false); }},
        {"game frozen", {}, [this](WeaponLauncher&) { world().clock().set_time_scale(0.0f); }},
        {"no projectile template", [](WeaponLauncher& l) { l.ProjectileTemplate = {}; }, {}},
        {"template without a Projectile",
         [](WeaponLauncher& l) { l.ProjectileTemplate = {"Empty"}; },
         {}},
    };
    for (const Case& c : cases) {
        WeaponLauncher* g = gun(Vec3(0.0f), c.setup);
        // Calling an empty std::function throws, hence the check.
        if (c.then) c.then(*g);
        // Counted after the gun exists, so that only objects made by the attempts to shoot can
        // raise it.
        const size_t objects = world().object_count();
        int shots = 0;
        for (int f = 0; f < 50; ++f) {
            steps(1);
            shots += g->Shoot() ? 1 : 0;
        }
        EXPECT_EQ(shots, 0) << c.what;
        EXPECT_TRUE(in_flight().empty()) << c.what;
        // The template without a Projectile may leave one copy behind, but 50 calls must not leave
        // 50.
        EXPECT_LE(world().object_count(), objects + 1) << c.what << ": at most one bad copy, once";
        // Undoes the frozen case; the clock belongs to the world that all the cases share.
        world().clock().set_time_scale(1.0f);
        world().destroy(g->object());
        steps(1);
    }
    // Looked for after the loop, since just the last case produces this message.
    EXPECT_TRUE(log_.contains(LogLevel::Error, "has no Projectile component"));
}

// Two seconds at 0.1 s a shot make 20 shots, ten times what the magazine holds, and the round
// count must not move.
TEST_F(Launcher, UnlimitedAmmunitionNeverReloads) {
    WeaponLauncher* g = gun(Vec3(0.0f), [](WeaponLauncher& l) {
        l.AmmoMax = 2;
        l.InfinityAmmo = true;
        l.FireInterval = 0.1f;
    });
    int shots = 0;
    for (int f = 0; f < 100; ++f) {
        steps(1);
        shots += g->Shoot() ? 1 : 0;
        ASSERT_FALSE(g->is_reloading());
    }
    EXPECT_EQ(shots, 20);
    EXPECT_EQ(g->ammo(), 2);
    EXPECT_TRUE(weapon_hud(g).infinite_ammo);
}

TEST_F(Launcher, ShotsLeaveTheMuzzleAlongTheLaunchersForward) {
    SceneObject body = world().create_object("Tank");
    body.set_position(Vec3(5.0f, 0.0f, 0.0f));
    body.set_euler_angles(Vec3(0.0f, 90.0f, 0.0f));  // forward is +x
    SceneObject muzzle;
    // The muzzle is created inside the setup because it has to be a child of the launcher's
    // object, which does not exist before gun() makes it.
    WeaponLauncher* g = gun(
        Vec3(5.0f, 1.0f, 0.0f),
        [&](WeaponLauncher& l) {
            muzzle = world().create_object("Muzzle", l.object());
            muzzle.set_local_position(Vec3(0.0f, 0.0f, 2.0f));
            l.Muzzle = muzzle;
            l.ProjectileSpeed = 120.0f;
        },
        "Shot", body);
    // With no rotation of its own the gun takes the tank's 90 degree turn. The muzzle, 2 units
    // ahead, then lies along +x from the gun at x = 5, which gives the expected 7.
    g->object().set_local_rotation(quat_identity());
    ASSERT_TRUE(g->Shoot());
    ASSERT_EQ(in_flight().size(), 1u);
    Projectile* p = in_flight()[0];
    EXPECT_NEAR(glm::length(p->object().position() - Vec3(7.0f, 1.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(p->direction(), Vec3(1, 0, 0)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(p->object().forward(), Vec3(1, 0, 0)), 1.0f, 1e-5f);
    EXPECT_EQ(p->speed(), 120.0f) << "the launcher's speed replaces the template's 50";
    EXPECT_EQ(p->owner(), body) << "no Owner given and the gun untagged: its root";

    // Spread: every shot inside the cone, and not all the same way.
    g->Spread = 10.0f;
    g->FireInterval = 0.0f;
    g->InfinityAmmo = true;
    steps(5);  // the first shot's 0.1 s interval
    float widest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        steps(1);
        ASSERT_TRUE(g->Shoot());
        // Rounding can lift the dot product of two unit vectors slightly above 1, where acos gives
        // NaN; the cap at 1 prevents that. Shots still in flight are measured again each frame,
        // which does not change the maximum.
        for (Projectile* q : in_flight())
            widest = std::max(
                widest,
                glm::degrees(std::acos(std::min(1.0f, glm::dot(q->direction(), Vec3(1, 0, 0))))));
    }
    EXPECT_LE(widest, 10.0f + 1e-3f);
    // A spread that was ignored would pass the upper limit with an angle of zero, so the widest
    // shot must also be clearly off the axis.
    EXPECT_GT(widest, 2.0f);
}

TEST_F(Launcher, OwnerIsTheFieldOrTheNearestTaggedAncestor) {
    SceneObject robot = world().create_object("Robot");
    robot.set_tag("Player");
    SceneObject arm = world().create_object("Arm", robot);
    WeaponLauncher* g = gun(Vec3(0.0f), {}, "Shot", arm);
    EXPECT_EQ(g->owner(), robot);
    SceneObject other = world().create_object("Other");
    // The explicit field wins even though a tagged ancestor is still there.
    g->Owner = other;
    EXPECT_EQ(g->owner(), other);
}

TEST_F(Launcher, DisplayReadsTheCurrentLauncherAndObeysTheSwitch) {
    WeaponLauncher* g = gun(Vec3(0.0f), [](WeaponLauncher& l) {
        l.AmmoMax = 5;
        l.Icon = "icon_gun";
    });
    ASSERT_TRUE(g->Shoot());
    // The view is a copy taken at this moment, so later checks call weapon_hud() again after each
    // change.
    WeaponHudView v = weapon_hud(g);
    EXPECT_TRUE(v.visible);
    EXPECT_EQ(v.icon, "icon_gun");
    EXPECT_EQ(v.ammo, 4);
    EXPECT_EQ(v.ammo_max, 5);
    EXPECT_FALSE(v.reloading);
    EXPECT_FALSE(v.infinite_ammo);

    // A static switch that outlives this test. It is put back below, and the checks in between are
    // EXPECTs, which do not leave the function on failure, so the restoring line is still reached.
    WeaponSystem::show_hud = false;
    EXPECT_FALSE(weapon_hud(g).visible);
    EXPECT_EQ(weapon_hud(g).ammo, 4) << "hidden, but still what it would show";
    WeaponSystem::show_hud = true;

    // A reload asked for by hand refills a part-used magazine after ReloadTime.
    g->Reload();
    EXPECT_TRUE(weapon_hud(g).reloading);
    EXPECT_FALSE(g->Shoot());
    steps(50);  // the default 1 s
    EXPECT_EQ(weapon_hud(g).ammo, 5);
    EXPECT_FALSE(weapon_hud(g).reloading);

    // A null launcher is valid input and gives a view with nothing to show.
    EXPECT_FALSE(weapon_hud(nullptr).visible) << "no current weapon: nothing to draw";
    EXPECT_FALSE(weapon_hud(nullptr).has_weapon);
}

}  // namespace
