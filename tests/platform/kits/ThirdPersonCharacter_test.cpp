/*
 * Drives a robot character and its follow camera through a small simulated world and checks what a
 * player would see. The fixture's build() puts together a floor, the robot, an animator on a child
 * object and, if wanted, a camera, then runs frames until the robot stands. From there a test sets
 * input or sends a message, advances time, and reads back positions, yaws and animator flags. An
 * axis value stays set until it is changed, so a test that wants the robot to stand must put the
 * axis back to 0 itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Layers.h"
#include "platform/core/Value.h"
#include "platform/input/Input.h"
#include "platform/kits/ThirdPersonCamera.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

constexpr float kStandY = 0.08f;  // the feet rest one skin width above the floor

/// Yaw in degrees of an object's forward (0 along +Z, 90 along +X).
float yaw_of(SceneObject o) {
    // The x part goes first, so that +Z gives atan2(0, 1) = 0 and +X gives atan2(1, 0) = 90. The
    // result jumps from 180 to -180 straight behind; the yaws expected here lie between 0 and 90,
    // where a plain near-comparison works.
    const Vec3 f = o.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// A robot on a 200 x 200 floor (top at y = 0) with an animator and, when asked, its follow
// camera. The robot stands on the "Player" layer, as in the level.
class Robot : public testing_support::WorldFixture {
protected:
    void build(bool with_camera = true, float yaw_deg = 0.0f) {
        SceneObject floor = world().create_object("Floor");
        // The box is 1 unit thick and centred on its position, so -0.5 puts its top at y = 0.
        floor.set_position({0.0f, -0.5f, 0.0f});
        floor.add_component<BoxCollider>()->size = {200.0f, 1.0f, 200.0f};

        robot = world().create_object("Robot");
        robot.set_active(false);  // comes alive once everything below is set, as from a scene
        robot.set_layer(Layers::by_name("Player"));
        robot.set_rotation(glm::angleAxis(glm::radians(yaw_deg), kVec3Up));
        // Half a unit above the floor, so the robot drops during the settling frames and does not
        // start inside the floor.
        robot.set_position({0.0f, 0.5f, 0.0f});
        auto* cc = robot.add_component<CharacterController>();
        // Raising the centre puts the object's origin at the feet, which is why the tests can
        // compare position().y with kStandY directly.
        cc->center = {0.0f, 1.0f, 0.0f};
        SceneObject model = world().create_object("Model", robot);  // the animator sits on a child
        anim = model.add_component<Animator>();
        AnimatorController setup;
        // The tests read these flags back by name through param(), so a name changed here must
        // change there too.
        for (const char* p : {"Walk", "Run", "Grounded", "Jump", "Dead"})
            setup.parameters.push_back({p});
        setup.layers.push_back({});
        setup.layers[0].states.push_back({"Idle", 1.0f, true, {}});
        EXPECT_TRUE(anim->set_controller(std::move(setup)));
        if (with_camera) {
            // Without a camera, cam stays null and the character is handed that null further down;
            // such a test must not touch cam.
            cam = world().create_object("Camera").add_component<ThirdPersonCamera>();
            cam->default_distance = 10.0f;
            cam->height = 4.0f;
            cam->rotation_smoothing = 12.0f;
        }
        character = robot.add_component<ThirdPersonCharacter>();
        character->camera = cam;  // the camera has no target yet: the robot takes it
        robot.set_active(true);
        // Frames run at 60 per second, so this is half a second. Tests may rely on a grounded
        // robot once build() returns.
        frames(30);  // settle onto the floor
    }
    Input& input() { return world().service<Input>(); }
    bool param(const char* name) const { return anim->get_bool(name); }

    SceneObject robot;
    ThirdPersonCharacter* character = nullptr;
    ThirdPersonCamera* cam = nullptr;
    Animator* anim = nullptr;
};

// One row of the pace table. The expected speed is the stick value times walk_speed or run_speed,
// with 0 inside the dead zone, and run comes with walk also set.
struct Pace {
    const char* name;
    float stick;
    bool shift;
    float speed;  // expected, units per second
    bool walk, run;
};

class RobotPace : public Robot, public ::testing::WithParamInterface<Pace> {};

TEST_P(RobotPace, MovesAlongTheCameraViewAtItsPace) {
    const Pace& c = GetParam();
    build(true, 90.0f);  // robot and camera look along +X
    // If the camera did not start behind the robot, the x and z checks below would measure the
    // wrong direction, so the test ends here.
    ASSERT_NEAR(yaw_of(cam->object()), 90.0f, 1.0f);
    character->walk_speed = 3.0f;
    character->run_speed = 8.0f;
    input().set_axis("Vertical", c.stick);
    input().set_key("LeftShift", c.shift);
    // Measuring starts after these frames, so the start-up is not counted in the distance covered
    // in one second.
    frames(6);  // the stick reaches the robot
    const Vec3 start = robot.position();
    seconds(1.0f);
    const Vec3 moved = robot.position() - start;
    EXPECT_NEAR(moved.x, c.speed, 0.15f) << "forward is where the camera looks";
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    EXPECT_NEAR(robot.position().y, kStandY, 0.02f);
    EXPECT_EQ(param("Walk"), c.walk);
    EXPECT_EQ(param("Run"), c.run);
    EXPECT_TRUE(param("Grounded"));
}

INSTANTIATE_TEST_SUITE_P(Paces, RobotPace,
                         ::testing::Values(Pace{"HalfStickWalks", 0.5f, false, 1.5f, true, false},
                                           Pace{"ShiftRuns", 0.5f, true, 4.0f, true, true},
                                           Pace{"FullStickRuns", 1.0f, false, 8.0f, true, true},
                                           Pace{"DeadZoneStands", 0.05f, false, 0.0f, false,
                                                false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two frames are allowed for the release to take effect; after them the robot may not slide, not
// even by a thousandth of a unit per axis.
TEST_F(Robot, StopsWhenTheStickIsReleased) {
    build();
    input().set_axis("Vertical", 0.5f);
    seconds(0.5f);
    ASSERT_TRUE(param("Walk"));
    input().set_axis("Vertical", 0.0f);
    frames(2);
    const Vec3 at = robot.position();
    seconds(0.5f);
    EXPECT_NEAR(glm::length(robot.position() - at), 0.0f, 1e-3f);
    EXPECT_FALSE(param("Walk"));
    EXPECT_FALSE(param("Run"));
}

// Turning and walking are separate: the robot moves along the stick from the start while its yaw
// catches up at turn_speed. At 90 degrees per second a frame turns it 1.5 degrees, so the
// tolerance of 3 at the halfway point is two frames.
TEST_F(Robot, TurnsTowardsWhereItGoesAtItsTurnSpeed) {
    build(false);  // no camera: the stick works on world axes
    character->turn_speed = 90.0f;
    input().set_axis("Horizontal", 0.5f);
    frames(1);
    seconds(0.5f);
    EXPECT_NEAR(yaw_of(robot), 45.0f, 3.0f) << "half a second at 90 degrees per second";
    EXPECT_GT(robot.position().x, 0.5f) << "it goes the stick's way while it turns";
    // By now 1.5 seconds have passed, enough for 135 degrees, so a yaw of 90 shows that the turn
    // ends at the target and does not overshoot.
    seconds(1.0f);
    EXPECT_NEAR(yaw_of(robot), 90.0f, 0.5f) << "and stops turning once it faces that way";
}

// Covers both settings of turn_with_camera. While it is on, the robot takes its yaw from the
// camera and the sideways stick strafes; once it is off, the orbit leaves the robot alone and the
// camera later swings back behind it.
TEST_F(Robot, TurningWithTheCameraStrafesAndFollowsTheOrbit) {
    build();
    cam->turn_with_camera = true;
    input().set_axis("Horizontal", 0.5f);
    seconds(1.0f);
    EXPECT_GT(robot.position().x, 1.0f) << "it strafes to the right";
    EXPECT_NEAR(yaw_of(robot), 0.0f, 0.5f) << "facing the camera's way, not its path";
    input().set_axis("Horizontal", 0.0f);
    // The delta counts once, unlike set_axis, which holds its value. Ten units make 30 degrees
    // here, 3 degrees per unit.
    input().add_axis_delta("Mouse X", 10.0f);  // orbit 30 degrees to the right
    seconds(1.0f);
    EXPECT_NEAR(yaw_of(cam->object()), 30.0f, 1.0f);
    EXPECT_NEAR(yaw_of(robot), 30.0f, 1.0f) << "the robot turns after the camera";

    // The yaws start at 30 for both. Another 10 units bring the camera to 60 while the robot stays
    // at 30, so the two can be told apart.
    cam->turn_with_camera = false;
    input().add_axis_delta("Mouse X", 10.0f);
    seconds(1.0f);
    EXPECT_NEAR(yaw_of(cam->object()), 60.0f, 1.0f) << "held where orbited for a while";
    EXPECT_NEAR(yaw_of(robot), 30.0f, 1.0f) << "the robot no longer follows the camera";
    // Three seconds after the orbit in total: the hold seen after the first second has ended and
    // the camera has had time to return.
    seconds(2.0f);
    EXPECT_NEAR(yaw_of(cam->object()), 30.0f, 1.0f) << "then back behind the robot";
}

// The same jump is asked for by the Space key or by a "Jump" message, and both must give the same
// flight.
struct JumpBy {
    const char* name;
    bool by_message;
};

class RobotJump : public Robot, public ::testing::WithParamInterface<JumpBy> {};

TEST_P(RobotJump, LeavesTheFloorAndLands) {
    build();
    // The height follows from v * v / (2 * g): 36 / 20 = 1.8 with a gravity of 10, and 6 / 10
    // gives the 0.6 seconds. Changing the speed means changing the expected peak below.
    character->jump_speed = 6.0f;  // peak 1.8 units after 0.6 s
    if (GetParam().by_message)
        robot.send_message("Jump");
    else
        input().tap_key("Space");
    float peak = 0.0f;
    bool left_floor = false;
    // 45 frames are 0.75 seconds, past the peak at 0.6 but before the landing at about 1.2.
    // Stepping one frame at a time keeps the highest point from being missed.
    for (int i = 0; i < 45; ++i) {
        frames(1);
        peak = std::max(peak, robot.position().y);
        if (!param("Grounded")) {
            left_floor = true;
            EXPECT_TRUE(param("Jump"));
        }
    }
    // Without this check a robot that never left the floor would skip the "Jump" check in the loop
    // unnoticed.
    EXPECT_TRUE(left_floor);
    EXPECT_NEAR(peak, 1.8f + kStandY, 0.15f);
    // Brings the total to 1.75 seconds, well after the landing, so the flags must be back to
    // standing.
    seconds(1.0f);
    EXPECT_NEAR(robot.position().y, kStandY, 0.02f);
    EXPECT_TRUE(param("Grounded"));
    EXPECT_FALSE(param("Jump"));
}

INSTANTIATE_TEST_SUITE_P(Ways, RobotJump,
                         ::testing::Values(JumpBy{"SpaceKey", false}, JumpBy{"JumpMessage", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// StopMove blocks walking and jumping but leaves the input alone. The stick stays held throughout,
// so StartMove by itself must set the robot going again.
TEST_F(Robot, StopMoveHoldsItStillWhileTheStickIsHeld) {
    build();
    input().set_axis("Vertical", 1.0f);
    robot.send_message("StopMove");
    frames(1);
    const Vec3 at = robot.position();
    seconds(0.5f);
    EXPECT_NEAR(glm::length(robot.position() - at), 0.0f, 1e-3f);
    EXPECT_FALSE(param("Walk"));
    input().tap_key("Space");
    seconds(0.3f);
    EXPECT_NEAR(robot.position().y, kStandY, 0.02f) << "no jumping during an attack either";
    robot.send_message("StartMove");
    seconds(0.5f);
    EXPECT_GT(robot.position().z - at.z, 1.0f);
    EXPECT_TRUE(param("Walk"));
}

// Follows health through a normal hit, two unusable ones, healing, a deadly hit and what comes
// after death. The order matters, as each step starts from the health the last one left.
TEST_F(Robot, DamageLowersHealthAndFeedsTheSinkUntilDeath) {
    build();
    std::vector<float> sunk;
    ThirdPersonCharacter::damage_sink = [&](float d) { sunk.push_back(d); };
    character->max_health = 100.0f;
    character->health = 100.0f;
    robot.send_message("ApplyDamage", Value::record(DamageRecord{30.0f, {}}));
    EXPECT_FLOAT_EQ(character->health, 70.0f);
    // Emptied so that the count below covers just the two broken hits, one warning for each.
    log_.clear();
    robot.send_message("ApplyDamage", Value::record(DamageRecord{NAN, {}}));
    robot.send_message("ApplyDamage", Value::record(DamageRecord{-50.0f, {}}));
    EXPECT_FLOAT_EQ(character->health, 70.0f) << "a broken hit changes nothing";
    EXPECT_EQ(log_.count(LogLevel::Warning), 2);
    // 70 + 500 would be 570; the result is cut to 100.
    character->heal(500.0f);
    EXPECT_FLOAT_EQ(character->health, 100.0f) << "healing stops at max_health";
    // 100 - 150 stops at 0 and ends the character's life. The sink still gets the full 150, not
    // the 100 points that were left.
    robot.send_message("ApplyDamage", Value::record(DamageRecord{150.0f, {}}));
    EXPECT_FLOAT_EQ(character->health, 0.0f);
    EXPECT_FALSE(character->alive);
    // Neither call may have an effect now: the 10 is missing from the sink's list, and healing
    // does not bring the character back.
    robot.send_message("ApplyDamage", Value::record(DamageRecord{10.0f, {}}));
    character->heal(50.0f);
    EXPECT_EQ(sunk, (std::vector<float>{30.0f, 150.0f})) << "the dead take no more damage";
    EXPECT_FLOAT_EQ(character->health, 0.0f);

    input().set_axis("Vertical", 1.0f);
    frames(1);
    const Vec3 at = robot.position();
    seconds(0.5f);
    EXPECT_NEAR(glm::length(robot.position() - at), 0.0f, 1e-3f) << "the dead do not walk";
    EXPECT_TRUE(param("Dead"));
    EXPECT_FALSE(param("Walk"));
}

// build() is not called, so there is no floor either; the statue must stay exactly at the origin,
// which also means that nothing pulls it down. Thirty frames give a repeated warning the chance to
// show up in the count.
TEST_F(Robot, WithoutACharacterControllerItWarnsOnceAndStands) {
    SceneObject o = world().create_object("Statue");
    o.add_component<ThirdPersonCharacter>();
    input().set_axis("Vertical", 1.0f);
    frames(30);
    EXPECT_EQ(o.position(), Vec3(0.0f));
    int warnings = 0;
    for (const LogLine& l : log_.lines())
        if (l.level == LogLevel::Warning && l.text.find("CharacterController") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(Robot, CameraRestsBehindAndAboveAndAWallPullsItIn) {
    // Facing +X puts "behind" along -X, so the resting place is the robot's x minus
    // default_distance and its y plus height.
    build(true, 90.0f);
    // Something the robot carries on its back, in the view line and not on the Player layer:
    // the robot's own parts never block the view.
    SceneObject pack = world().create_object("Pack", robot);
    pack.set_local_position({0.0f, 2.4f, -1.5f});
    pack.add_component<BoxCollider>()->size = Vec3(0.6f);
    seconds(1.0f);
    Vec3 p = cam->object().position();
    EXPECT_NEAR(p.x, robot.position().x - 10.0f, 0.05f);
    EXPECT_NEAR(p.y, robot.position().y + 4.0f, 0.05f);
    EXPECT_NEAR(p.z, robot.position().z, 0.05f);

    // A wall across the view, 5 units behind the robot.
    SceneObject wall = world().create_object("Wall");
    // The near face is the centre plus half the thickness: -5 + 0.25 = -4.75.
    wall.set_position({-5.0f, 2.0f, 0.0f});
    wall.add_component<BoxCollider>()->size = {0.5f, 10.0f, 20.0f};  // near face at x = -4.75
    // A single frame is enough to come in, as the camera may not spend even one frame behind the
    // wall. Going back out is given three seconds below.
    frames(1);
    p = cam->object().position();
    EXPECT_GT(p.x, -4.75f) << "in front of the wall at once";
    EXPECT_LT(p.x, -3.5f);
    // A dot product of 0.8 allows up to about 37 degrees away from +X, which leaves room for
    // looking down from above.
    EXPECT_GT(glm::dot(cam->object().forward(), Vec3(1, 0, 0)), 0.8f)
        << "still looking at the robot";

    world().destroy(wall);
    seconds(3.0f);
    EXPECT_NEAR(cam->object().position().x, -10.0f, 0.1f) << "back out once the view is clear";
}

TEST_F(Robot, AFrozenGameMovesNothing) {
    build();
    seconds(0.5f);
    world().clock().set_time_scale(0.0f);
    input().set_axis("Vertical", 1.0f);
    input().set_axis("Horizontal", 1.0f);
    input().tap_key("Space");
    const Vec3 robot_at = robot.position(), cam_at = cam->object().position();
    const Quat robot_turn = robot.rotation(), cam_turn = cam->object().rotation();
    // The mouse keeps moving during the pause. At 3 degrees per unit, 30 frames of 5 units would
    // come to 450 degrees, a quarter turn past a full one; if that were saved up, the robot would
    // not walk along +Z afterwards.
    for (int i = 0; i < 30; ++i) {
        input().add_axis_delta("Mouse X", 5.0f);
        frames(1);
    }
    EXPECT_EQ(robot.position(), robot_at);
    EXPECT_EQ(robot.rotation(), robot_turn);
    EXPECT_EQ(cam->object().position(), cam_at);
    EXPECT_EQ(cam->object().rotation(), cam_turn);
    world().clock().set_time_scale(1.0f);
    // Just the forward stick is left, so the distance covered can be read from z alone.
    input().set_axis("Horizontal", 0.0f);
    seconds(0.5f);
    EXPECT_GT(robot.position().z - robot_at.z, 1.0f) << "and goes on when time runs again";
    EXPECT_NEAR(robot.position().y, kStandY, 0.02f) << "the jump asked for in the pause is gone";
}

// Becoming active is the moment when a character claims its camera. It takes over if the current
// target is hidden, and leaves the camera alone if the target is shown.
TEST_F(Robot, TheRobotShownTakesOverACameraLeftOnAHiddenOne) {
    build();
    SceneObject other = world().create_object("Robot2");
    other.add_component<CharacterController>();
    other.set_active(false);
    cam->target = other;
    // Switched off and on again to bring about that moment, since the robot was already active
    // when the target changed.
    robot.set_active(false);
    robot.set_active(true);
    EXPECT_EQ(cam->target, robot);
    SceneObject third = world().create_object("Robot3");
    // Hidden before the character is added, so that its camera is already set when it becomes
    // active.
    third.set_active(false);
    auto* c3 = third.add_component<ThirdPersonCharacter>();
    c3->camera = cam;
    third.set_active(true);
    EXPECT_EQ(cam->target, robot) << "a shown target keeps its camera";
}

}  // namespace
