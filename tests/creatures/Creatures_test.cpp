/*
 * Runs creature controllers, water and ceiling triggers, and lizard shots in a small physics
 * arena. A test builds its objects from tagged boxes or walkers, sets input or places them in
 * contact, advances fixed steps of 0.02 s, and then reads components and active flags. Some
 * results pass through shared state: the TouchControls flag, the Input service and
 * MyGameManager::Instance, which the tests that need it set themselves.
 */
#include <gtest/gtest.h>

#include "support/EnemyArena.h"
#include "creatures/BunnyMove.h"
#include "creatures/CharMovement.h"
#include "creatures/DogControler.h"
#include "creatures/FlyingSharkWaterScript.h"
#include "creatures/LizardFaceEffect.h"
#include "creatures/NewDragonController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/Sound.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Image.h"
#include "player/FormMarkers.h"
#include "progress/MyGameManager.h"

using namespace platform;
using enemies_test::EnemyArena;

namespace {

class Creatures : public EnemyArena {
protected:
    Input& in() { return world().service<Input>(); }
    // Gives the object a controller with one looping state and the parameters passed as JSON
    // object text. A test names the parameters its creature uses, so their values can be read back
    // with get_bool.
    Animator* animator(SceneObject o, const char* params) {
        AnimatorController c;
        EXPECT_EQ(AnimatorController::parse(
                      Json::parse(std::string(R"({"parameters": )") + params +
                                  R"(, "states": [{"name": "Move", "length": 1, "loop": true}]})"),
                      c),
                  "");
        auto* a = o.add_component<Animator>();
        a->set_controller(std::move(c));
        return a;
    }
    SceneObject walker(const char* name) {
        SceneObject o = world().create_object(name);
        o.set_position({0, 1, 0});
        o.add_component<CharacterController>();
        return o;
    }
};

TEST_F(Creatures, TheFlameStopsAtEmptyWhileFIsHeldRefillsAndRestartsOnceAboveZero) {
    box("Ground", "Untagged", {0, -0.5f, 0}, false, {50, 1, 50});
    SceneObject o = walker("Dragon");
    // The dragon stays inactive until its flame and bar are assigned, so it does not start with
    // those fields unset.
    o.set_active(false);
    Animator* anim = animator(o, R"({"isrun": false, "isfire": false})");
    auto* d = o.add_component<NewDragonController>();
    d->FireParticle = world().create_object("Flame");
    SceneObject bar = world().create_object("FireBar");
    auto* fill = bar.add_component<Image>();
    fill->fill_amount = 1.0f;
    d->firepower = fill;
    o.set_active(true);
    in().set_key("F", true);
    steps(1);
    EXPECT_TRUE(d->FireParticle.active_self());
    EXPECT_TRUE(anim->get_bool("isfire"));
    // One step of flame costs 0.005, so a full bar lasts 1 / 0.005 = 200 steps.
    EXPECT_NEAR(fill->fill_amount, 0.995f, 1e-5f);
    steps(199);  // 200 frames of flame empty the bar
    // The comparison is exact: 200 float subtractions could leave a tiny remainder, and a bar just
    // above 0 would keep the flame alight.
    EXPECT_EQ(static_cast<float>(fill->fill_amount), 0.0f);
    EXPECT_FALSE(TouchControls::facefireButton);
    steps(1);  // F still held, but no energy: the flame is out and the bar refills
    EXPECT_FALSE(d->FireParticle.active_self());
    EXPECT_FALSE(anim->get_bool("isfire"));
    EXPECT_NEAR(fill->fill_amount, 0.005f, 1e-5f);
    steps(1);  // above 0 again: the flame is back
    EXPECT_TRUE(d->FireParticle.active_self());
    EXPECT_TRUE(anim->get_bool("isfire"));

    in().set_key("F", false);
    // The flame's last step used up the 0.005 just regained, so the refill starts from about 0. It
    // needs about 200 steps, and one more is allowed for rounding.
    steps(201);
    EXPECT_EQ(static_cast<float>(fill->fill_amount), 1.0f);
    EXPECT_TRUE(TouchControls::facefireButton);
}

TEST_F(Creatures, TheDragonWalksAtItsSceneSpeedOnlyOnItsFirstFrameThenAt10) {
    SceneObject o = walker("Dragon");
    o.set_active(false);
    auto* d = o.add_component<NewDragonController>();
    d->runSpeed = 4.0f;
    o.set_active(true);
    in().set_axis("Vertical", 1.0f);
    steps(1);
    // The first step uses the assigned speed, 1 * 4 = 4, and leaves runSpeed at 10 for the steps
    // after it.
    EXPECT_FLOAT_EQ(d->vert, 4.0f);
    EXPECT_FLOAT_EQ(d->runSpeed, 10.0f);
    steps(1);
    EXPECT_FLOAT_EQ(d->vert, 10.0f);
}

TEST_F(Creatures, TheDogNeverSwitchesToRunningButRisesOnI) {
    SceneObject o = walker("Dog");
    Animator* anim = animator(o, R"({"isrun": false})");
    auto* dog = o.add_component<DogControler>();
    in().set_axis("Vertical", 1.0f);
    in().set_axis("Horizontal", 1.0f);
    steps(5);
    // A nonzero vert shows that the input did reach the dog, so the false isrun below is not just
    // a dog standing still.
    EXPECT_NE(dog->vert, 0.0f);
    EXPECT_FALSE(anim->get_bool("isrun"));
    in().set_axis("Vertical", 0.0f);
    in().set_axis("Horizontal", 0.0f);
    o.get_component<CharacterController>()->set_enabled(false);  // no gravity to undo the rise
    const float y = o.position().y;
    in().set_key("I", true);
    steps(10);
    // Ten steps make 0.2 s, and at 15 units per second that is a rise of 3.
    EXPECT_NEAR(o.position().y - y, 15.0f * 0.2f, 1e-3f);
}

TEST_F(Creatures, WaterShowsTheOverlayAndTheDogsBubblesWhileInsideOnly) {
    SceneObject canvas = world().create_object("Canvas");
    // The overlay shares the name "Water" with the volume made below; what sets it apart is its
    // parent, tagged "Canvas".
    canvas.set_tag("Canvas");
    SceneObject overlay = world().create_object("Water", canvas);
    overlay.set_active(false);
    SceneObject dog = box("Dog", "Player", {0, 0, 0}, true);
    auto* d = dog.add_component<DogControler>();
    d->bubleparticle = world().create_object("Bubbles");
    d->bubleparticle.set_active(false);
    SceneObject water = box("Water", "waterplane", {0, 0, 0}, false, {10, 1, 10});
    // As a trigger the volume reports the overlap without pushing the dog out.
    water.get_component<BoxCollider>()->is_trigger = true;
    steps(2);
    EXPECT_TRUE(overlay.active_self());
    EXPECT_TRUE(d->bubleparticle.active_self());
    // The water reaches 5 units from its centre along z, so 30 is well clear of it.
    dog.set_position({0, 0, 30});
    steps(2);
    EXPECT_FALSE(overlay.active_self());
    EXPECT_FALSE(d->bubleparticle.active_self());
}

TEST_F(Creatures, AFlyingFormTouchingTheTopShowsTheCeilingWarningUntilItLeaves) {
    SceneObject gm = world().create_object("GameManager");
    // The manager's object is never activated in this test, so Instance is set by hand.
    gm.set_active(false);
    auto* manager = gm.add_component<MyGameManager>();
    MyGameManager::Instance = manager;
    manager->UpperLimit = world().create_object("UpperLimit");
    manager->UpperLimit.set_active(false);
    SceneObject top = box("Top", "top", {0, 120, 0}, false, {100, 1, 100});
    top.get_component<BoxCollider>()->is_trigger = true;
    SceneObject jet = box("Jet", "FlyCar", {0, 120, 0}, true);
    jet.add_component<FlyingPlayer>();
    steps(2);
    EXPECT_TRUE(manager->UpperLimit.active_self());
    // The ceiling slab spans heights 119.5 to 120.5, so dropping the jet to 100 ends the contact.
    jet.set_position({0, 100, 0});
    steps(2);
    EXPECT_FALSE(manager->UpperLimit.active_self());
}

TEST_F(Creatures, ALizardShotKnocksOverAnEnemyRobotAndLowersTheTargetButNotBelowZero) {
    SceneObject gm = world().create_object("GameManager");
    gm.set_active(false);
    auto* manager = gm.add_component<MyGameManager>();
    MyGameManager::Instance = manager;
    // Starting from 2 the target falls to 1; starting from 0 it stays at 0, though the robot is
    // still knocked over.
    for (int target : {2, 0}) {
        manager->ActualTarget = target;
        SceneObject robot = box("Robot", "RoboEnemy", {0, 0, 0}, true);
        // A kinematic body is not moved by the collision or by gravity, so the robot stays where
        // the shot meets it.
        robot.get_component<Rigidbody>()->is_kinematic = true;
        SceneObject shot = box("Shot", "Particle", {0, 0, 0.5f}, true);
        auto* fx = shot.add_component<LizardFaceEffect>();
        fx->RoboEnemyRagdoll = {"RobotWreck"};
        fx->ActionAudio = {"crash"};
        steps(2);
        EXPECT_FALSE(robot.active_self());
        EXPECT_FALSE(shot.active_self());
        EXPECT_EQ(manager->ActualTarget, std::max(0, target - 1));
        // Both objects are removed and a step is run before the next round puts new ones in the
        // same places.
        world().destroy(robot);
        world().destroy(shot);
        steps(1);
    }
}

TEST_F(Creatures, AKnockedOverTrafficCarCrashesASecondLaterThoughTheShotIsGone) {
    SceneObject car = box("Car", "TrafficCar", {0, 0, 0}, true);
    car.get_component<Rigidbody>()->is_kinematic = true;
    SceneObject shot = box("Shot", "Particle", {0, 0, 0.5f}, true);
    auto* fx = shot.add_component<LizardFaceEffect>();
    fx->TrafficCarRagdoll = {"CarWreck"};
    // With a single clip in the list, the sound to expect is known.
    fx->ActionAudio = {"crash"};
    Sound& sound = world().service<Sound>();
    steps(2);
    ASSERT_FALSE(shot.active_self());
    EXPECT_FALSE(car.active_self());
    // The car is already gone but no sound has played, so the crash has to come from a delay that
    // outlasts the shot being switched off.
    EXPECT_TRUE(sound.recorded(SoundCall::PlayUi).empty());
    // The contact came up to two steps, 0.04 s, before this reading. The crash may therefore be
    // stamped slightly less than 1 s after it, which is why the check below accepts 0.95.
    const double hit = now();
    while (now() < hit + 1.05) steps(1);
    const auto played = sound.recorded(SoundCall::PlayUi);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "crash");
    EXPECT_GE(played[0].game_time_s, hit + 0.95);
}

TEST_F(Creatures, ACritterIsPutBackOnTheGroundEveryFrameAndFacesItsTarget) {
    SceneObject target = world().create_object("Player");
    target.set_position({10, 0, 0});
    SceneObject o = world().create_object("Bunny");
    auto* b = o.add_component<BunnyMove>();
    b->target = target;
    steps(1);
    const float scale = o.local_scale().x;
    // The scale is checked as a range from 1 to 2, not as one fixed value.
    EXPECT_GE(scale, 1.0f);
    EXPECT_LE(scale, 2.0f);
    // The first step may already have taken 0.02 s off, so the lowest value allowed is 3.98.
    EXPECT_GE(b->speedChangeDelta, 4.0f - 0.02f);
    o.set_position({0, 3, 0});  // thrown up by a blast
    steps(1);
    // This test builds no ground, so the height of 0 comes from the critter itself and not from
    // landing on a collider.
    EXPECT_FLOAT_EQ(o.position().y, 0.0f);
    // The target lies along +x, so a dot product of 1 means the critter faces straight at it.
    EXPECT_NEAR(glm::dot(o.forward(), Vec3(1, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(Creatures, CharMovementWalksOnTheDeviceKeysNotOnTheTouchLayer) {
    SceneObject o = box("Walker", "Player", {0, 0, 0}, true);
    // A kinematic body is free of gravity, so the distances measured below come from the script's
    // own movement.
    o.get_component<Rigidbody>()->is_kinematic = true;
    o.add_component<CharMovement>();
    in().set_axis("Vertical", 1.0f);  // the touch layer's stick
    steps(10);
    EXPECT_NEAR(glm::length(o.position()), 0.0f, 1e-4f);
    in().set_axis("Vertical", 0.0f);
    // The same axis is now set on the device layer beneath Input, and this time the walker moves:
    // 2 * 0.2 s = 0.4.
    in().device().set_axis("Vertical", 1.0f);
    steps(10);
    EXPECT_NEAR(o.position().z, 2.0f * 0.2f, 1e-3f) << "walking speed 2 without LeftShift";
    in().device().set_key("LeftShift", true);
    steps(10);
    // The run adds to the distance already walked: 0.4 + 5 * 0.2 = 1.4.
    EXPECT_NEAR(o.position().z, 0.4f + 5.0f * 0.2f, 1e-3f);
}

}  // namespace
