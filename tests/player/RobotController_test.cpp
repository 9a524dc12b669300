/*
 * Exercises the robot's attacks in a small loaded scene, then the level manager's attack buttons
 * and a creature's vertical keys in bare worlds. An attack sets animator flags and detaches the
 * touch joystick, and a later stop, timed or called directly, undoes this, so the tests step the
 * clock to either side of the expected moments. The manager's handlers forward a button to one of
 * several robots, chosen by character or by game mode, and the tests tell which one was reached
 * from the state it changes.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/input/TouchJoystick.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "player/NewRoboControl.h"
#include "player/NewRobotController.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class RobotController : public testing_support::WorldFixture {
protected:
    // The blast templates and the scene file must be written before the load, because the scene
    // refers to the blasts by name. The blasts have no gravity, so a speed seen on them later
    // comes from the push. The robot and stick pointers belong to objects of the loaded scene and
    // are valid only while those exist.
    RobotController() {
        use_scene_dir({"Arena"});
        for (const char* name : {"Blast1", "Blast2", "Blast3"})
            write_template(name, std::string(R"({"name": ")") + name + R"(", "components": [
                {"type": "SphereCollider", "fields": {"radius": 0.5}},
                {"type": "Rigidbody", "fields": {"use_gravity": false}}]})");
        write_scene("Arena", R"({"objects": [
          {"name": "Joystick", "components": [{"type": "TouchJoystick"}]},
          {"name": "Robot", "components": [
            {"type": "Animator", "fields": {"controller": {
               "parameters": {"PunchAttack": false, "leftpunch": false, "BodyPowerAttack": false,
                              "RightHandAttack": false, "BodyAttack": false, "JumpAttack": false,
                              "KickAttack": false, "leftleg": false},
               "states": [{"name": "Idle", "length": 1, "loop": true}]}}},
            {"type": "NewRobotController", "fields": {
               "joystick": "Joystick", "BodyPEffectPosition": "Robot/Hands",
               "BodyPAttack": "Blast1", "BodyP2Attack": "Blast2", "BodyP3Attack": "Blast3"}}],
           "children": [{"name": "Hands", "position": [0, 1, 2]}]}
        ]})");
        EXPECT_TRUE(scene_manager().load_now("Arena"));
        frames(1);
        robot = world().find("Robot").get_component<NewRobotController>();
        stick = world().find("Joystick").get_component<TouchJoystick>();
    }
    bool param(const char* p) { return robot->anim->get_bool(p); }
    NewRobotController* robot = nullptr;
    TouchJoystick* stick = nullptr;
};

TEST_F(RobotController, PunchTwiceWithinASecondAlternatesAndTheFirstStopComesFirst) {
    robot->PlayPunchAttack();
    EXPECT_TRUE(param("PunchAttack"));
    EXPECT_TRUE(param("leftpunch"));  // the first punch is a left one
    EXPECT_FALSE(stick->attached);
    EXPECT_FALSE(stick->object().active_self());
    seconds(0.5f);
    // This press comes before the first stop is due, so two stops are now pending, at 1 s and at
    // 1.5 s after the first press.
    robot->PlayPunchAttack();
    EXPECT_FALSE(param("leftpunch"));
    seconds(0.55f);  // 1 s after the first press: its stop shows and re-attaches the stick
    EXPECT_FALSE(param("PunchAttack"));
    EXPECT_TRUE(stick->attached);
    EXPECT_TRUE(stick->object().active_self());
    EXPECT_TRUE(robot->is_invoking("StopPunchAttack"));  // the second one is still to come
    // Brings the total to 1.55 s, past the second stop, after which nothing may be left pending.
    seconds(0.5f);
    EXPECT_FALSE(robot->is_invoking("StopPunchAttack"));
}

TEST_F(RobotController, BodyPowerAttackSpawnsThreeCopiesAndPushesTheLastTwo) {
    robot->GetBodyPEffect();
    EXPECT_TRUE(world().find("Blast1"));
    EXPECT_FALSE(world().find("Blast2"));
    // The first copy appears at once. The checks at 0.35 s, 0.45 s and 0.75 s bracket the others:
    // the second comes between the first two times, the third between the last two.
    seconds(0.35f);
    EXPECT_FALSE(world().find("Blast2"));
    seconds(0.1f);
    ASSERT_TRUE(world().find("Blast2"));
    EXPECT_FALSE(world().find("Blast3"));
    seconds(0.3f);
    ASSERT_TRUE(world().find("Blast3"));
    frames(2);
    const Vec3 forward = world().find("Robot/Hands").forward();
    EXPECT_NEAR(glm::length(world().find("Blast1").get_component<Rigidbody>()->velocity()), 0.0f, 1e-4f);
    EXPECT_GT(glm::dot(world().find("Blast2").get_component<Rigidbody>()->velocity(), forward), 1.0f);
    EXPECT_GT(glm::dot(world().find("Blast3").get_component<Rigidbody>()->velocity(), forward), 1.0f);
    // About 4.8 s have passed after this wait: the second copy, spawned near 0.4 s, has used up
    // its 4 s, while the first still has a little of its 5 s left. One more second outlasts the
    // third copy too.
    seconds(4.0f);  // the second copy goes after 4 s, the first and third after 5 s
    EXPECT_FALSE(world().find("Blast2"));
    EXPECT_TRUE(world().find("Blast1"));
    seconds(1.0f);
    EXPECT_FALSE(world().find("Blast1"));
    EXPECT_FALSE(world().find("Blast3"));
}

TEST_F(RobotController, AttacksDetachTheStickUntilTheirStopEvent) {
    robot->PlayBodyPowerAttack();
    EXPECT_FALSE(stick->attached);
    EXPECT_TRUE(stick->object().active_self());  // only punch and kick hide it
    robot->StopBodyPowerAttack();
    EXPECT_TRUE(stick->attached);
    // The stick is detached by hand with no attack running, so only the robot's reactivation can
    // attach it again.
    stick->detach();
    robot->object().set_active(false);
    robot->object().set_active(true);
    EXPECT_TRUE(stick->attached);  // a robot shown again starts with the stick attached
}

TEST_F(RobotController, RigidBodyPausesKinematicForAFifthOfASecond) {
    auto* rb = robot->object().add_component<Rigidbody>();
    robot->rb = rb;
    robot->RigidBodyStop();
    EXPECT_TRUE(rb->is_kinematic);
    // A quarter of a second is just past the 0.2 s pause, so the body must be dynamic again.
    seconds(0.25f);
    EXPECT_FALSE(rb->is_kinematic);
}

class LevelHandlers : public testing_support::WorldFixture {};

TEST_F(LevelHandlers, FreeRoamBodyAttacksDoNothingOthersUseTheCharacterSlot) {
    // Two robots: character slot 1 and mode slot 0 of mode 2 differ.
    SceneObject gm = world().create_object("GameManager");
    // The manager object stays inactive for the whole test; its handlers are called directly and
    // work from the fields filled in here.
    gm.set_active(false);
    auto* mgr = gm.add_component<MyGameManager>();
    NewRobotController* robots[2];
    for (int k = 0; k < 2; ++k) {
        SceneObject r = world().create_object("Robot" + std::to_string(k));
        robots[k] = r.add_component<NewRobotController>();
        mgr->TrasformerPlayers.push_back(r);
    }
    // Character numbers start at 1, so player 2 means index 1 in the robot list. Game mode 2 maps
    // to index 0, which makes the two ways of choosing a robot distinguishable.
    mgr->curPlayer = 2;
    for (int mode : {1, 2}) {
        mgr->gameMode = mode;
        // Both flags are cleared for each mode, so a flag left over from the mode 1 punch can't
        // pass for a result of mode 2.
        robots[0]->Uselefthand = robots[1]->Uselefthand = false;
        mgr->CallPunchAttackAnim();
        EXPECT_TRUE(robots[1]->Uselefthand) << mode;   // character slot
        EXPECT_FALSE(robots[0]->Uselefthand) << mode;
    }
    // Body-power goes to the mode slot, and nowhere in free roam: watch the stick it detaches.
    for (auto* r : robots) {
        SceneObject s = world().create_object("Stick");
        s.add_component<TouchJoystick>();
        r->joystick = s;
    }
    mgr->gameMode = 1;
    mgr->CallBodyPowerAttackAnim();
    mgr->CallBodyAttackAnim();
    // A stick that is still attached proves that no body attack reached its robot, since such an
    // attack detaches it immediately.
    EXPECT_TRUE(robots[0]->joystick.get_component<TouchJoystick>()->attached);
    EXPECT_TRUE(robots[1]->joystick.get_component<TouchJoystick>()->attached);
    mgr->gameMode = 2;
    mgr->CallBodyPowerAttackAnim();
    EXPECT_FALSE(robots[0]->joystick.get_component<TouchJoystick>()->attached);
    EXPECT_TRUE(robots[1]->joystick.get_component<TouchJoystick>()->attached);
}

TEST_F(LevelHandlers, CreatureRisesWhenIAndMAreBothHeld) {
    SceneObject c = world().create_object("Lion");
    auto* lion = c.add_component<NewRoboControl>();
    Input& input = world().service<Input>();
    input.set_key("I", true);
    input.set_key("M", true);
    frames(30);  // keys set between frames count from the next frame on
    EXPECT_NEAR(c.position().y, 15.0f * 30.0f / 60.0f, 1e-3f);
    input.set_key("I", false);
    frames(30);  // M alone now: it sinks at the same speed
    EXPECT_NEAR(c.position().y, 0.0f, 1e-3f);
    (void)lion;
}

}  // namespace
