/*
 * Checks how enemies find the player, when they open fire, and how the weapon driver and the
 * traffic manager react. The fixture builds a player with a collider on a chosen layer and an
 * enemy with a targeting component. Each test moves the player, runs frames and reads the held
 * target, the StartFire flag and the animator flags. Targeting does not shoot by itself: it sets
 * StartFire on the weapon driver, which passes it on to the current gun. The vehicle tests add a
 * patrol component that must be disabled while a target is held, and the last two tests exercise
 * the driver and the manager without targeting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "enemies/AIContoller.h"
#include "enemies/EnemyAICarPetrolling.h"
#include "enemies/FindTargetAndAttack.h"
#include "enemies/FindTargetAndAttackCar.h"
#include "enemies/FindTargetAndAttackCar1.h"
#include "enemies/weaponControllerAI.h"
#include "progress/Preferences.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Layers.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

constexpr float kDt = 0.02f;

class Targeting : public testing_support::WorldFixture {
protected:
    Targeting() {
        // The project's layer names ("Player" 8, "Enemy" 9).
        scene_manager().set_scenes_dir(std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes");
    }
    void steps(int n) { frames(n, kDt); }

    // The layer and the collider make the object something the search can find. The layer is a
    // parameter so that a test can place an otherwise equal object where the search must ignore
    // it.
    SceneObject player(const Vec3& at, const char* layer = "Player") {
        SceneObject p = world().create_object("Player");
        p.set_tag("Player");
        p.set_layer(Layers::by_name(layer));
        p.set_position(at);
        p.add_component<BoxCollider>();
        return p;
    }
    /// An enemy on foot at the origin with an animator and a weapon driver (no guns).
    FindTargetAndAttack* walker(float start_shooting, float stop_shooting, int waittime = 1) {
        SceneObject e = world().create_object("Enemy");
        AnimatorController c;
        EXPECT_EQ(AnimatorController::parse(Json::parse(R"({"parameters": {"Walk": false,
                      "Shoot": false}, "states": [{"name": "Idle", "length": 1, "loop": true}]})"),
                                            c),
                  "");
        e.add_component<Animator>()->set_controller(std::move(c));
        // Targeting reaches the driver through weapAI, which the tests read but never assign, so
        // the driver must sit on the same object.
        e.add_component<weaponControllerAI>();
        auto* f = e.add_component<FindTargetAndAttack>();
        f->_layer = Layers::mask({"Player"});
        f->DistanceForStartShooting = start_shooting;
        f->DistanceForStopShoot = stop_shooting;
        f->waittime = waittime;
        return f;
    }
    static bool firing(const FindTargetAndAttack* f) { return f->weapAI->StartFire; }
    // Tests both flags, because shooting and walking are separate parameters and nothing in the
    // animator keeps them from being set together. If both were on, this and walking_pose would
    // both be false.
    static bool shooting_pose(const FindTargetAndAttack* f) {
        return f->anim->get_bool("Shoot") && !f->anim->get_bool("Walk");
    }
    static bool walking_pose(const FindTargetAndAttack* f) {
        return f->anim->get_bool("Walk") && !f->anim->get_bool("Shoot");
    }
};

TEST_F(Targeting, AnEnemyOnFootKeepsItsStateInsideTheBand) {
    FindTargetAndAttack* f = walker(10.0f, 20.0f, 0);  // waittime 0: measured every frame
    SceneObject p = player({0, 0, 30});
    struct Step {
        float z;
        bool shooting;
    };
    // Chasing until 10 or closer, shooting until farther than 20.
    const Step walk[] = {{30, false}, {15, false}, {10.5f, false}, {10, true},
                         {15, true},  {20, true},  {20.5f, false}, {12, false}};
    for (const Step& s : walk) {
        p.set_position({0, 0, s.z});
        steps(1);
        EXPECT_EQ(f->target, p);
        EXPECT_EQ(firing(f), s.shooting) << "player at " << s.z;
        EXPECT_EQ(shooting_pose(f), s.shooting) << "player at " << s.z;
        EXPECT_EQ(walking_pose(f), !s.shooting) << "player at " << s.z;
    }
}

TEST_F(Targeting, AnEnemyOnFootDropsAHiddenTargetForTheNextOneItFinds) {
    // The car the robot stepped out of is hidden where it stopped, next to the enemy.
    FindTargetAndAttack* f = walker(10.0f, 20.0f, 0);
    SceneObject car = player({0.4f, 0.9f, 0.2f});
    steps(1);
    ASSERT_EQ(f->target, car);
    EXPECT_TRUE(firing(f));
    SceneObject robot = player({0, 0, 2.5f});
    car.set_active(false);
    // One frame must be enough both to let go of the hidden car and to take the robot. A gap with
    // no target would fail the next check.
    steps(1);
    EXPECT_EQ(f->target, robot);
    EXPECT_TRUE(firing(f));
    // Faced with a full look-at, the robot on the ground leaves the enemy upright.
    EXPECT_NEAR(f->object().forward().y, 0.0f, 1e-4f);
    EXPECT_NEAR(f->object().forward().z, 1.0f, 1e-4f);
    // Nothing left to find: the enemy holds no target.
    robot.set_active(false);
    steps(1);
    EXPECT_FALSE(f->target);
}

TEST_F(Targeting, TheDistanceIsMeasuredEveryWaittimePlusOneFrames) {
    for (int waittime : {1, 3}) {
        // The player moves from 51 to 62 units away, never as near as 0 or beyond 1000, so the
        // enemy keeps chasing and no change of state disturbs the count.
        FindTargetAndAttack* f = walker(0.0f, 1000.0f, waittime);  // always in the band
        SceneObject p = player({0, 0, 50});
        std::vector<int> measured_on;
        for (int frame = 1; frame <= 12; ++frame) {
            p.set_position({0, 0, 50.0f + frame});  // one unit farther each frame
            // Since the true distance changes on each frame, an unchanged field means that it was
            // not measured on that frame.
            const float before = f->_distance;
            steps(1);
            if (f->_distance != before) measured_on.push_back(frame);
        }
        // The count starts with the sighting frame, so the first regular measurement falls on
        // frame waittime + 1: frame 2 for waittime 1 and frame 4 for waittime 3. This is why the
        // first gap is shorter than the later ones.
        const std::vector<int> expected = waittime == 1
                                              ? std::vector<int>{1, 2, 4, 6, 8, 10, 12}
                                              : std::vector<int>{1, 4, 8, 12};
        // Frame 1 is the sighting, measured at once; then every waittime + 1 frames.
        EXPECT_EQ(measured_on, expected) << "waittime " << waittime;
        world().destroy(f->object());
        world().destroy(p);
        steps(1);
    }
}

TEST_F(Targeting, TheSearchLooksOnlyOnItsLayersWithin200AndTurnsAboutTheVerticalOnly) {
    FindTargetAndAttack* f = walker(1.0f, 1000.0f);
    // One unit beyond the search range. It is used again later, moved closer, as the next target.
    SceneObject far = player({0, 0, 201});
    SceneObject other_layer = player({0, 0, 20}, "Enemy");
    // The object on the other layer is the nearest one and well within range, so finding nothing
    // proves that the layer mask is applied.
    steps(2);
    EXPECT_FALSE(f->target);
    // About 58 units away, so in range, and 40 units up. An enemy that tilted towards it would
    // have a clearly positive forward.y.
    SceneObject high = player({30, 40, 30});
    steps(1);
    ASSERT_EQ(f->target, high);
    const Vec3 fwd = f->object().forward();
    EXPECT_NEAR(fwd.y, 0.0f, 1e-4f);
    EXPECT_NEAR(fwd.x, fwd.z, 1e-4f) << "faces (30, 0, 30) from the origin";
    EXPECT_GT(fwd.x, 0.0f);
    // Held until destroyed, even when others come closer.
    far.set_position({0, 0, 5});
    steps(2);
    EXPECT_EQ(f->target, high);
    world().destroy(high);
    steps(2);
    // The object on the other layer is still there at 20 units, and the search again passes it
    // over.
    EXPECT_EQ(f->target, far);
    (void)other_layer;
}

class VehicleTargetingTest : public Targeting {
protected:
    FindTargetAndAttackCar* car(float yaw_deg) {
        SceneObject v = world().create_object("Car");
        v.set_rotation(quat_from_euler_deg({0, yaw_deg, 0}));
        patrol = v.add_component<EnemyAICarPetrolling>();
        v.add_component<weaponControllerAI>();
        auto* c = v.add_component<FindTargetAndAttackCar>();
        c->layer = Layers::mask({"Enemy"});  // replaced by "Player" on the first frame
        c->viewRange = {5, 5, 20};           // the box spans z from -10 to 30
        // Equal bounds fix the random wait, so the attack tick comes about every 0.1 s, or 5
        // frames.
        c->waitMin = c->waitMax = 0.1f;
        c->DistanceToResetTarget = 100.0f;
        c->DistanceForShooting = 100.0f;
        // The counter belongs to the fixture and not to the car, so it carries on from one car to
        // the next unless a test resets it.
        c->StopPatrollingEvent.add([this] { ++raised; });
        return c;
    }
    // Belongs to the car made last, and is valid only until that car is destroyed.
    EnemyAICarPetrolling* patrol = nullptr;
    int raised = 0;
};

TEST_F(VehicleTargetingTest, TheBoxLiesAlongWorldForwardWhicheverWayTheCarFaces) {
    struct Case {
        float yaw;
        float player_z;
        bool seen;
    };
    // The half-turned cases tell the two readings apart. A box turning with the car would span z
    // from -30 to 10 at yaw 180, so it would miss 25 and hit -15, the opposite of what is
    // expected. The last two cases lie 2 units outside either end.
    const Case cases[] = {{0, 25, true}, {180, 25, true}, {180, -15, false}, {90, 29, true},
                          {0, -12, false}, {0, 32, false}};
    for (const Case& c : cases) {
        raised = 0;
        FindTargetAndAttackCar* v = car(c.yaw);
        SceneObject p = player({0, 0, c.player_z});
        steps(1);
        EXPECT_EQ(static_cast<bool>(v->target), c.seen) << "yaw " << c.yaw << " z " << c.player_z;
        // One frame was run, so a sighting raises the event exactly once.
        EXPECT_EQ(raised, c.seen ? 1 : 0);
        EXPECT_EQ(patrol->enabled(), !c.seen) << "patrols only without a target";
        EXPECT_EQ(v->layer.value, Layers::mask({"Player"}));
        world().destroy(v->object());
        world().destroy(p);
        steps(1);
    }
}

TEST_F(VehicleTargetingTest, TheEventFiresEveryFrameAndATooFarTargetIsDroppedAndRetaken) {
    FindTargetAndAttackCar* v = car(0);
    v->DistanceForShooting = 10.0f;
    SceneObject p = player({0, 0, 5});
    steps(5);
    EXPECT_EQ(raised, 5) << "every frame the box holds the player, not only the first";
    EXPECT_TRUE(v->weapAI->StartFire);
    EXPECT_FALSE(patrol->enabled());

    // Within the 100 units of DistanceToResetTarget too, so the shooting distance of 10 is the
    // limit that makes the car let go.
    p.set_position({0, 0, 25});  // still in the box, beyond shooting distance
    bool dropped = false;
    // The drop waits for the next attack tick, which may take several frames. The loop stops on
    // the very frame it happens, because a further frame would already take the target again and
    // hide it.
    for (int i = 0; i < 10 && !dropped; ++i) {
        steps(1);
        dropped = !v->target;
    }
    ASSERT_TRUE(dropped) << "the attack tick lets it go";
    EXPECT_FALSE(v->weapAI->StartFire);
    EXPECT_TRUE(patrol->enabled());
    steps(1);
    EXPECT_EQ(v->target, p) << "and the next frame's search takes it again";
    // The target is back, but firing waits for an attack tick, and at 25 units that tick would
    // drop the target again.
    EXPECT_FALSE(v->weapAI->StartFire);
}

TEST_F(Targeting, TheLongRangeVehicleFiresWheneverItHoldsATarget) {
    SceneObject v = world().create_object("Artillery");
    v.add_component<weaponControllerAI>();
    auto* c = v.add_component<FindTargetAndAttackCar1>();
    c->_layer = Layers::mask({"Player"});
    // Much longer than the single frame run after the player appears, so the fire order checked
    // there cannot have waited for this interval.
    c->waitMin = c->waitMax = 0.5f;
    steps(2);
    EXPECT_FALSE(c->target);
    SceneObject p = player({0, 0, 950});
    steps(1);
    EXPECT_EQ(c->target, p);
    EXPECT_TRUE(c->weapAI->StartFire);
    world().destroy(p);
    steps(2);  // gone at the end of the first frame
    EXPECT_FALSE(c->weapAI->StartFire);
}

}  // namespace

namespace {

class WeaponDriver : public Targeting {
protected:
    // Points the scene folder at a temporary one that holds Range, after the base constructor has
    // set the project's own. The Shot projectile does no damage, so the tests can count shots
    // without side effects on hit points.
    WeaponDriver() {
        use_scene_dir({"Range"});
        write_template("Shot", R"({"name": "Shot", "components": [
            {"type": "Projectile", "fields": {"Speed": 50, "Lifetime": 0.5, "Damage": 0}}]})");
    }
    // The object is set active or inactive before the launcher is added, so a spare gun never
    // starts up as an active one.
    WeaponLauncher* gun(SceneObject holder, const char* name, bool active) {
        SceneObject g = world().create_object(name, holder);
        g.set_active(active);
        auto* l = g.add_component<WeaponLauncher>();
        l->ProjectileTemplate = {"Shot"};
        l->FireInterval = 0.1f;
        l->InfinityAmmo = true;
        return l;
    }
};

TEST_F(WeaponDriver, GathersItsActiveGunsAndFiresOnlyTheCurrentOne) {
    SceneObject enemy = world().create_object("Enemy");
    // While the enemy is inactive its components do not start, so the guns and the TargetTag list
    // can be completed first. The driver gathers the guns when the enemy is activated, and the
    // checks that follow run without a frame in between.
    enemy.set_active(false);  // built first, created after, as a scene file would
    WeaponLauncher* a = gun(enemy, "A", true);
    WeaponLauncher* spare = gun(enemy, "Spare", false);
    WeaponLauncher* c = gun(enemy, "C", true);
    auto* w = enemy.add_component<weaponControllerAI>();
    w->TargetTag = {"Player", "FlyCar"};
    enemy.set_active(true);
    ASSERT_EQ(w->WeaponLists.size(), 2u);
    EXPECT_EQ(w->WeaponLists[0].get(), a);
    EXPECT_EQ(w->WeaponLists[1].get(), c);
    // The driver hands its own tag list to the guns it gathers. The spare keeps the launcher's
    // default, which is how the test can tell that it was left out.
    EXPECT_EQ(a->TargetTag, w->TargetTag);
    EXPECT_EQ(spare->TargetTag, std::vector<std::string>{"Enemy"}) << "not gathered";

    steps(10);
    EXPECT_TRUE(a->Active);
    EXPECT_FALSE(c->Active);
    EXPECT_EQ(a->shots_fired() + c->shots_fired(), 0) << "nothing without StartFire";
    w->StartFire = true;
    steps(10);  // 0.2 s at one shot per 0.1 s
    EXPECT_EQ(a->shots_fired(), 2);
    EXPECT_EQ(c->shots_fired(), 0);
    // Moves on from index 0 to 1, so the first gun must go inactive while StartFire stays set. The
    // next call goes from 1 back to 0, as there are two gathered guns.
    w->SwitchWeapon();
    steps(10);
    EXPECT_FALSE(a->Active);
    EXPECT_EQ(c->shots_fired(), 2);
    w->SwitchWeapon();
    EXPECT_EQ(w->CurrentWeapon, 0) << "wraps after the last gun";
    // Written directly to bypass the wrap in SwitchWeapon. With two guns, index 5 must give a null
    // weapon and leave both guns inactive, even though StartFire is still true.
    w->CurrentWeapon = 5;
    const int64_t before = a->shots_fired() + c->shots_fired();
    steps(10);
    EXPECT_EQ(w->GetCurrentWeapon(), nullptr);
    EXPECT_FALSE(a->Active || c->Active);
    EXPECT_EQ(a->shots_fired() + c->shots_fired(), before) << "an index out of range fires nothing";
}

TEST_F(WeaponDriver, TheTrafficManagerKeepsItsTargetInFreeRoamAndReloadsOnR) {
    // Set before the scene is loaded, because the manager is expected to hold this mode after its
    // first frame.
    Preferences::Instance().GameMode(1);
    write_scene("Range", R"({"scene": "Range", "objects": [{"name": "Traffic", "components": [
        {"type": "AIContoller", "fields": {"maxVehicles": 4}}]},
        {"name": "Robot"}, {"name": "Car"}]})");
    // The streamed lambda is evaluated only if the load fails, and then it adds the collected log
    // to the message.
    ASSERT_TRUE(scene_manager().load_now("Range")) << [&] {
        std::string all;
        for (const auto& l : log_.lines()) all += l.text + "\n";
        return all;
    }();
    steps(1);
    AIContoller* ai = AIContoller::manager.get();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->gamemode, 1);
    EXPECT_EQ(ai->maxChaseVehicles, 8);
    // The list offers the car as well as the robot, so an unchanged player means that the call
    // declined to switch and not that it had nothing to switch to.
    ai->ActiveCamera = {world().find("Robot"), world().find("Car")};
    ai->player = world().find("Robot");
    ai->GiveBikePlayerToAI();
    EXPECT_EQ(ai->player, world().find("Robot")) << "free roam: no change";
    // Compared as a difference, since the load at the start of the test has already been counted.
    const int loads = scene_manager().loads_completed();
    world().service<Input>().tap_key("R");
    steps(2);
    EXPECT_EQ(scene_manager().loads_completed(), loads + 1);
    // Fetched again through the static handle, because the ai pointer belongs to the level that
    // has just been replaced and must not be used after the reload.
    EXPECT_NE(AIContoller::manager.get(), nullptr) << "the reloaded level has its own manager";
}

}  // namespace
