/*
 * Checks the player-side blast components by letting real physics run: some go off on a timer
 * after their first frame, others when something touches them. Most tests place tagged boxes
 * around a prop, step the world, then read velocities, hidden cars, wreck counts and the stored
 * score. Wrecks are found by name among the root objects, so the wreck template's name is part of
 * what is tested. The score lives in the Preferences singleton, so tests that read it set it to 0
 * first.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/EnemyArena.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "player/ExploreBody.h"
#include "player/JumpExplosion.h"
#include "player/OnCollisionBlast.h"
#include "player/OnCollisionBlast1.h"
#include "player/killEnemyByFire.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"

using namespace platform;
using enemies_test::EnemyArena;

namespace {

class PlayerBlasts : public EnemyArena {
protected:
    // Looks at root objects only; a match nested under a parent is not counted.
    int count(const char* name) const {
        int n = 0;
        for (SceneObject o : world_->roots())
            if (o.name() == name) ++n;
        return n;
    }
    // Returns the first match in root order, or an empty SceneObject, which tests as false, when
    // there is none.
    SceneObject find_root(const char* name) const {
        for (SceneObject o : world_->roots())
            if (o.name() == name) return o;
        return {};
    }
    // The object must have a Rigidbody, since the component is used without a check.
    static Vec3 velocity(SceneObject o) { return o.get_component<Rigidbody>()->velocity(); }

    /// A level controller that only takes points: hidden, so none of its level set-up runs.
    void points_counter() {
        SceneObject gm = world().create_object("GameManager");
        gm.set_active(false);
        // The object is hidden and runs no set-up, so the shared Instance is assigned by hand for
        // the props to find.
        MyGameManager::Instance = gm.add_component<MyGameManager>();
    }
    /// A body tagged `tag` dropped from just above the prop at the origin.
    SceneObject drop(const char* name, const char* tag) {
        SceneObject car = box(name, tag, {0, 1.2f, 0}, true);
        // Gravity is switched on here because the other tests rely on boxes that stay exactly at
        // rest until a blast moves them.
        car.get_component<Rigidbody>()->use_gravity = true;
        return car;
    }
    /// Runs frames until `car` is hidden or a second has passed.
    void until_hidden(SceneObject car) {
        for (int i = 0; i < 50 && car.active_self(); ++i) steps(1);
    }
};

TEST_F(PlayerBlasts, ExploreBodyPushesEveryBodyInRangeOncePerColliderThePlayersToo) {
    SceneObject player = box("PlayerCar", "Player", {4, 0, 0}, true);
    SceneObject enemy = box("Enemy", "RoboEnemy", {-4, 0, 0}, true);
    SceneObject twice = box("TwoColliders", "Untagged", {0, 0, 4}, true);
    // A second collider on the same body, so that one push per body and one push per collider give
    // different speeds.
    twice.add_component<SphereCollider>()->radius = 0.5f;
    SceneObject far = box("Far", "Untagged", {0, 0, 25}, true);
    SceneObject wall = box("Wall", "Untagged", {0, 0, -4});  // static: nothing to push
    auto* blast = world().create_object("Blast").add_component<ExploreBody>();
    steps(1);
    EXPECT_EQ(velocity(player), Vec3(0.0f)) << "the blast waits 0.01 s after its first frame";
    steps(1);

    // 20 × (1 − 4 / 20) = 16 units/s for a body of mass 1, aimed from 10 below the centre.
    const float expected = blast->power * (1.0f - 4.0f / blast->radius);
    EXPECT_NEAR(glm::length(velocity(player)), expected, 0.2f) << "the player's body is pushed";
    EXPECT_GT(velocity(player).x, 0.0f);
    // For the player at x = 4 the direction is (4, 10) over its length 10.77, so 16 units/s splits
    // into about 5.9 sideways and 14.9 upwards.
    EXPECT_GT(velocity(player).y, velocity(player).x) << "thrown upwards by the modifier";
    EXPECT_NEAR(glm::length(velocity(enemy)), expected, 0.2f);
    EXPECT_LT(velocity(enemy).x, 0.0f);
    // Two pushes of 16 add up to 32 units/s, so the tolerance is doubled as well.
    EXPECT_NEAR(glm::length(velocity(twice)), 2.0f * expected, 0.4f) << "one push per collider";
    // At 25 units the body lies outside the radius of 20 and must not move at all.
    EXPECT_EQ(velocity(far), Vec3(0.0f));
    EXPECT_TRUE(wall);
}

TEST_F(PlayerBlasts, JumpExplosionWrecksTrafficCarsInRangeOnlyAndNeverThePlayers) {
    SceneObject parked = box("Parked", "TrafficCar", {3, 0, 0}, false, {2, 1.5f, 4.5f});
    // A quarter turn gives the car a rotation other than the identity, so the comparison with the
    // wreck's rotation below can fail if it is not copied.
    parked.set_rotation(quat_from_euler_deg({0, 90, 0}));
    SceneObject two = box("TwoColliders", "TrafficCar", {-3, 0, 0});
    two.add_component<SphereCollider>()->radius = 1.0f;
    SceneObject mine = box("PlayerCar", "Player", {0, 0, 3}, true);
    SceneObject robot = box("Robot", "RoboEnemy", {0, 0, -3});
    SceneObject far = box("FarCar", "TrafficCar", {0, 0, 30});
    auto* blast = world().create_object("Jump").add_component<JumpExplosion>();
    // Takes in everything placed 3 units away and leaves out the car at 30, so the player and the
    // robot can be spared only because of their tags.
    blast->radius = 6.0f;
    blast->RedCarRagdoll = {"CarWreck"};
    steps(5);
    EXPECT_TRUE(parked.active_self()) << "not before 0.1 s after its first frame";
    steps(2);

    EXPECT_FALSE(parked.active_self());
    EXPECT_FALSE(two.active_self());
    EXPECT_EQ(count("CarWreck"), 2) << "one wreck per car, however many colliders it has";
    ASSERT_TRUE(blast->BlastedRedCarRagdoll);
    for (SceneObject o : {mine, robot, far}) EXPECT_TRUE(o.active_self()) << o.name();
    // Takes the earliest wreck in root order, so the checks below also depend on the parked car
    // being wrecked before the one with two colliders.
    SceneObject wreck = find_root("CarWreck");
    EXPECT_EQ(wreck.position(), parked.position()) << "the first wreck stands where its car stood";
    // The dot product of two unit quaternions is 1 when they are equal, which allows for rounding
    // where an exact comparison would not.
    EXPECT_NEAR(glm::dot(wreck.rotation(), parked.rotation()), 1.0f, 1e-5f);
    // Together with the next wait this brackets the 8 s lifetime: both wrecks still stand after
    // 7.8 s and are gone 0.2 s later.
    seconds(7.8f, kDt);
    EXPECT_EQ(count("CarWreck"), 2);
    seconds(0.2f, kDt);
    EXPECT_EQ(count("CarWreck"), 0) << "wrecks go after 8 s";
}

TEST_F(PlayerBlasts, AJumpExplosionWithNoTrafficCarInRangeDoesNothing) {
    SceneObject mine = box("PlayerCar", "Player", {1, 0, 0}, true);
    mine.add_component<SphereCollider>();
    // Tagged "Vehicle", not "TrafficCar": in range, but not a kind of car this blast wrecks.
    SceneObject vehicle = box("EnemyVehicle", "Vehicle", {-1, 0, 0});
    auto* blast = world().create_object("Jump").add_component<JumpExplosion>();
    blast->radius = 20.0f;
    blast->RedCarRagdoll = {"CarWreck"};
    // Well past the 0.1 s delay, so the blast has had its chance and found nothing to wreck.
    steps(20);
    EXPECT_TRUE(mine.active_self());
    EXPECT_TRUE(vehicle.active_self());
    EXPECT_EQ(count("CarWreck"), 0);
    EXPECT_FALSE(blast->BlastedRedCarRagdoll);
    EXPECT_EQ(velocity(mine), Vec3(0.0f));
}

TEST_F(PlayerBlasts, EachVehicleRunningIntoAPointsPropPaysAHundredAndLeavesAWreck) {
    points_counter();
    Preferences::Instance().Score(0);
    world().create_object("Prop").add_component<OnCollisionBlast>()->RedCarRagdoll = {"CarWreck"};
    find_root("Prop").add_component<BoxCollider>()->size = {4, 1, 4};

    SceneObject stray = drop("Crate", "Untagged");
    seconds(1.0f, kDt);
    EXPECT_TRUE(stray.active_self()) << "only vehicles blow up";
    // The crate has to go, or it would lie on the prop where the cars are about to drop.
    world().destroy(stray);

    // The second round shows that the prop is not used up by its first blast: the score goes to
    // 100, then 200, and the first wreck is still there beside the second.
    for (int n = 1; n <= 2; ++n) {
        SceneObject car = drop("Car", "Vehicle");
        until_hidden(car);
        EXPECT_FALSE(car.active_self()) << "vehicle " << n;
        EXPECT_EQ(Preferences::Instance().Score(), 100 * n) << "vehicle " << n;
        EXPECT_EQ(count("CarWreck"), n) << "vehicle " << n;
    }
    // Counted from the second blast, so the older wreck has passed its 5 s too.
    seconds(5.1f, kDt);
    EXPECT_EQ(count("CarWreck"), 0) << "wrecks go after 5 s";
}

TEST_F(PlayerBlasts, TrafficMovedByCodeSetsOffALooseProp) {
    points_counter();
    Preferences::Instance().Score(0);
    // The prop is the body: a traffic car is a collider without one, moved by its driver.
    SceneObject barrel = box("Barrel", "Untagged", {0, 0, 0}, true);
    barrel.add_component<OnCollisionBlast>()->RedCarRagdoll = {"CarWreck"};
    SceneObject car = box("TrafficCar", "Vehicle", {0, 0, -6}, false, {2, 1, 4});
    // The car starts at z = -6 and moves 0.1 a frame, so 100 frames would take it to z = 4, right
    // through the barrel, if nothing stopped it.
    for (int i = 0; i < 100 && car.active_self(); ++i) {
        car.translate({0, 0, 0.1f});
        steps(1);
    }
    EXPECT_FALSE(car.active_self());
    EXPECT_EQ(Preferences::Instance().Score(), 100);
    EXPECT_EQ(count("CarWreck"), 1);
}

TEST_F(PlayerBlasts, TheFlareVariantFlashesForAFractionOfASecondAndPaysNothing) {
    points_counter();
    Preferences::Instance().Score(0);
    SceneObject prop = world().create_object("Pump");
    prop.add_component<BoxCollider>()->size = {4, 1, 4};
    AnimatorController c;
    // parse returns an error text, and an empty one means success; asserting it keeps the test
    // from running on a half-read controller.
    ASSERT_EQ(AnimatorController::parse(Json::parse(R"({"parameters": {"isfire": false},
        "states": [{"name": "Idle", "length": 1, "loop": true}]})"), c), "");
    auto* anim = prop.add_component<Animator>();
    anim->set_controller(std::move(c));
    prop.add_component<OnCollisionBlast1>()->BlastedCar = {"CarWreck"};

    SceneObject car = drop("Car", "Vehicle");
    until_hidden(car);
    ASSERT_FALSE(car.active_self());
    EXPECT_TRUE(anim->get_bool("isfire"));
    EXPECT_EQ(count("CarWreck"), 1);
    // A points counter is present, so the 0 means that this variant pays nothing, not that nobody
    // was there to take the points.
    EXPECT_EQ(Preferences::Instance().Score(), 0);
    // Checks at 0.25 s and 0.35 s after the blast bracket the 0.3 s for which the flag stays on.
    seconds(0.25f, kDt);
    EXPECT_TRUE(anim->get_bool("isfire"));
    seconds(0.1f, kDt);
    EXPECT_FALSE(anim->get_bool("isfire")) << "off 0.3 s later";
    seconds(5.0f, kDt);
    EXPECT_EQ(count("CarWreck"), 0);
}

TEST_F(PlayerBlasts, TheContactLoggerNamesWhatTouchesIt) {
    SceneObject logger = box("Floor", "Untagged", {0, 0, 0}, false, {4, 1, 4});
    logger.add_component<killEnemyByFire>();
    // The name and the tag differ, so the log lines below show which of the two each message
    // carries.
    SceneObject robot = drop("Robo7", "RoboEnemy");
    seconds(1.0f, kDt);
    EXPECT_TRUE(log_.contains("Detecting Robo7"));
    EXPECT_TRUE(log_.contains("Detectinggg RoboEnemy"));
    EXPECT_TRUE(log_.contains("Detecting RoboEnemy2"));
    EXPECT_TRUE(robot.active_self()) << "it changes nothing";
}

}  // namespace
