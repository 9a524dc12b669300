/*
 * Tests the camera behind a creature and several simpler followers by placing objects, advancing
 * frames and comparing positions and angles with values worked out by hand. The creature camera
 * has three states, chosen by the movement axis and a key: third person while moving, orbit while
 * standing and first person on request. Its distance is held in two fields, the one wanted and the
 * current one, which an obstacle shortens. The followers differ in when they move and in whether
 * they use the frame time or the physics step, so frame lengths are passed explicitly where that
 * matters.
 */
#include <gtest/gtest.h>

#include "enemies/FindTargetAndAttack.h"
#include "enemies/FindTargetAndAttackCar.h"
#include "platform/input/Input.h"
#include "platform/kits/Angles.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "player/NewRoboControl.h"
#include "progress/CameraRotate.h"
#include "progress/CarCamera.h"
#include "progress/HeroCamera.h"
#include "progress/LookAt.h"
#include "progress/SmoothFollow222.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Wrapping turns an Euler angle such as 310 into -50, so it can be compared with limits on both
// sides of zero.
float pitch(SceneObject o) {
    return wrap_deg(euler_deg_from_quat(o.rotation()).x);
}
float yaw(SceneObject o) {
    return wrap_deg(euler_deg_from_quat(o.rotation()).y);
}

// A creature at the origin facing +Z with its camera.
class CreatureCamera : public testing_support::WorldFixture {
protected:
    // The camera starts 5 units behind the creature, which becomes its normal distance. The
    // closing frame lets the components start before a test changes anything.
    CreatureCamera() {
        creature = world().create_object("Lion");
        creature.add_component<NewRoboControl>();
        SceneObject head = world().create_object("head", creature);
        head.set_position({0.0f, 1.5f, 0.5f});
        cam = world().create_object("Cam");
        cam.add_component<Camera>();
        cam.set_position({0.0f, 3.0f, -5.0f});
        hc = creature.add_component<HeroCamera>();
        hc->cam = cam;
        frames(1);
    }
    Input& in() { return world().service<Input>(); }
    // The movement axis alone tells the camera whether the creature is walking or standing.
    void move(bool moving) { in().set_axis("Vertical", moving ? 1.0f : 0.0f); }

    SceneObject creature, cam;
    HeroCamera* hc = nullptr;
};

TEST_F(CreatureCamera, PitchStaysWithinTheLimitsOfEachView) {
    struct Case {
        const char* view;
        bool moving, first_person;
        float lo, hi;
    };
    // First person narrows the shared limits to -50 / 1.5, about -33.3, and 60 / 1.1, about 54.5
    // degrees.
    const std::vector<Case> cases = {{"third person", true, false, -50.0f, 60.0f},
                                     {"orbit", false, false, -50.0f, 60.0f},
                                     {"first person", true, true, -50.0f / 1.5f, 60.0f / 1.1f}};
    for (const Case& c : cases) {
        move(c.moving);
        if (c.first_person) in().tap_key("1");
        float lo = 0.0f, hi = 0.0f;
        for (float drag : {30.0f, -30.0f}) {
            in().set_axis("Mouse Y", drag);
            // Forty frames of strong drag each way are enough to run into the limit; the extremes
            // are recorded in each frame, so an overshoot in between would show as well.
            for (int i = 0; i < 40; ++i) {
                frames(1);
                lo = std::min(lo, pitch(cam));
                hi = std::max(hi, pitch(cam));
            }
        }
        in().set_axis("Mouse Y", 0.0f);
        EXPECT_NEAR(lo, c.lo, 0.05f) << c.view;
        EXPECT_NEAR(hi, c.hi, 0.05f) << c.view;
        EXPECT_EQ(hc->camState, c.first_person ? HeroCamera::FirstPerson
                                : c.moving     ? HeroCamera::ThirdPerson
                                               : HeroCamera::Orbit);
        if (c.first_person) {
            auto* lens = cam.get_component<Camera>();
            EXPECT_EQ(lens->field_of_view, 80.0f);
        }
    }
}

TEST_F(CreatureCamera, AnObstaclePullsTheCameraInAtOnceAndItEasesBack) {
    move(true);
    frames(2);
    EXPECT_NEAR(hc->curDist, 5.0f, 1e-3f);
    SceneObject wall = world().create_object("Wall");
    // The wall is 0.2 thick around z = -2.5, so its near side is 2.4 units behind the creature,
    // which explains the bounds of 2 and 3 for the shortened distance.
    wall.set_position({0.0f, 2.0f, -2.5f});
    wall.add_component<BoxCollider>()->size = {10.0f, 6.0f, 0.2f};
    frames(1);
    const float pulled = hc->curDist;
    EXPECT_LT(pulled, 3.0f);
    EXPECT_GT(pulled, 2.0f);
    // The distance is measured from a point 2 / 1.2, about 1.67 units, above the creature's
    // origin, not from its feet.
    EXPECT_NEAR(glm::distance(cam.position(), creature.position() + Vec3(0, 2.0f / 1.2f, 0)),
                pulled, 1e-3f);
    // Removed immediately, so that the very next frame finds the way clear and the first easing
    // step can be measured.
    world().destroy_immediate(wall);
    frames(1);
    // One frame closes 5 / 60, about 8.3 %, of the gap: from 2.4 the distance would grow to about
    // 2.62.
    const float t = 1.0f / 60.0f * 5.0f;
    EXPECT_NEAR(hc->curDist, pulled + (5.0f - pulled) * t, 1e-3f) << "eases, never jumps";
    seconds(3.0f);
    EXPECT_NEAR(hc->curDist, 5.0f, 0.01f);
}

TEST_F(CreatureCamera, ScrollZoomsInProportionWithinTwoToTen) {
    move(true);
    in().add_axis_delta("Mouse ScrollWheel", 0.01f);
    frames(1);
    // The step is proportional to the current distance: 0.01 / 60 × 200 × 5 is about 0.167,
    // leaving 4.833.
    EXPECT_NEAR(hc->desDist, 5.0f - 0.01f / 60.0f * 200.0f * 5.0f, 1e-4f);
    // A full scroll is large enough to pass a limit within a few frames; a positive one zooms in
    // to 2, a negative one out to 10.
    for (float scroll : {1.0f, -1.0f}) {
        for (int i = 0; i < 30; ++i) {
            in().add_axis_delta("Mouse ScrollWheel", scroll);
            frames(1);
            EXPECT_GE(hc->desDist, 2.0f);
            EXPECT_LE(hc->desDist, 10.0f);
        }
        EXPECT_FLOAT_EQ(hc->desDist, scroll > 0 ? 2.0f : 10.0f);
    }
}

TEST_F(CreatureCamera, StandingStillOrbitsAndTheFirstMoveTurnsTheFormBack) {
    frames(1);
    EXPECT_EQ(hc->camState, HeroCamera::Orbit);
    auto* robo = creature.get_component<NewRoboControl>();
    EXPECT_FALSE(robo->canRotate);
    // The orbit turns by 200 × 0.02 = 4 degrees per unit of mouse movement, so 22.5 units make 90
    // degrees. The creature must not turn with it.
    in().add_axis_delta("Mouse X", 90.0f / (200.0f * 0.02f));
    frames(1);
    EXPECT_NEAR(yaw(cam), 90.0f, 0.1f);
    EXPECT_NEAR(yaw(creature), 0.0f, 1e-3f);
    move(true);
    frames(1);
    EXPECT_EQ(hc->camState, HeroCamera::ThirdPerson);
    EXPECT_TRUE(robo->canRotate);
    // On the first moving frame the creature closes 15 / 60, a quarter, of the 90 degrees towards
    // the camera's heading: 22.5 degrees.
    EXPECT_NEAR(yaw(creature), 90.0f * (1.0f / 60.0f * 15.0f), 0.2f);
}

TEST(HeroCameraClamp, WrapsOnceThenClamps) {
    // A full turn is taken off or added before clamping, so -370 becomes -10 and stays within the
    // limits, while 80 is merely cut to 60.
    const std::vector<std::array<float, 2>> cases = {
        {-370.0f, -10.0f}, {370.0f, 10.0f}, {80.0f, 60.0f}, {-80.0f, -50.0f}, {20.0f, 20.0f}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(HeroCamera::ClampAngle(in, -50, 60), out) << in;
}

using Followers = testing_support::WorldFixture;

TEST_F(Followers, CarCameraMovesInThePhysicsStepAndTurnsByTheStepLength) {
    SceneObject target = world().create_object("Flyer");
    target.set_position_and_rotation({10.0f, 0.0f, 0.0f}, quat_from_euler_deg({0, 90, 0}));
    SceneObject o = world().create_object("AirCamera");
    auto* c = o.add_component<CarCamera>();
    c->target = target;
    frames(1, 0.02f);  // the first frame starts it
    // The starting frame may already have moved the camera, so it is put back to measure one step
    // from a known pose.
    o.set_position_and_rotation(kVec3Zero, quat_identity());
    frames(1, 0.02f);
    // One physics step covers a fifth of the way: 2 of 10 units, and 18 of 90 degrees.
    EXPECT_NEAR(o.position().x, 10.0f * 0.2f, 1e-4f);
    EXPECT_NEAR(yaw(o), 90.0f * 0.2f, 0.5f);
    // Frames without a physics step still turn, and turn by the step length, not the frame.
    o.set_position_and_rotation(kVec3Zero, quat_identity());
    // A frame of 1 ms is too short to bring a physics step, so the position stays, yet the turn is
    // again a full 18 degrees.
    frames(1, 0.001f);
    EXPECT_NEAR(o.position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(yaw(o), 90.0f * 0.2f, 0.5f);
}

TEST_F(Followers, SmoothFollowClosesATenthAndTakesTheRotationOnlyWhileApart) {
    SceneObject target = world().create_object("T");
    target.set_position_and_rotation({10.0f, 0.0f, 0.0f}, quat_from_euler_deg({0, 45, 0}));
    SceneObject o = world().create_object("F");
    o.add_component<SmoothFollow222>()->target = target;
    frames(1);
    // The position closes a tenth of the 10 units, while the rotation is taken over whole in the
    // same frame.
    EXPECT_NEAR(o.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(yaw(o), 45.0f, 0.1f);
    // With the positions equal the follower leaves its rotation alone, so it stays at 0 although
    // the target faces 45.
    o.set_position_and_rotation(target.position(), quat_identity());
    frames(1);
    EXPECT_NEAR(yaw(o), 0.0f, 1e-3f);
}

TEST_F(Followers, CameraRotateCirclesTheTargetAboutTheVertical) {
    SceneObject centre = world().create_object("C");
    centre.set_position({5.0f, 0.0f, 0.0f});
    SceneObject o = world().create_object("R");
    o.set_position({5.0f, 2.0f, 10.0f});
    auto* r = o.add_component<CameraRotate>();
    r->target = centre;
    r->speed = 90.0f;
    frames(1, 0.02f);
    // Taken after the starting frame, so the second that follows measures exactly 90 degrees at 90
    // degrees per second.
    const Vec3 before = o.position();
    seconds(1.0f, 0.02f);
    const Vec3 after = o.position();
    EXPECT_NEAR(after.y, 2.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(Vec3(after.x, 0, after.z), Vec3(5, 0, 0)), 10.0f, 1e-3f);
    const float turned =
        signed_angle_deg(before - centre.position(), after - centre.position(), kVec3Up);
    EXPECT_NEAR(turned, 90.0f, 0.5f);
}

}  // namespace

namespace {

TEST_F(Followers, LookAtFacesTheHeldTargetAndHoldsStillWithout) {
    SceneObject enemy = world().create_object("Enemy");
    auto* foot = enemy.add_component<FindTargetAndAttack>();
    // Both attack components are disabled, so they serve only as holders of a target and don't
    // choose one themselves.
    foot->set_enabled(false);
    auto* car = enemy.add_component<FindTargetAndAttackCar>();
    car->set_enabled(false);
    SceneObject turret = world().create_object("Turret", enemy);
    auto* look = turret.add_component<LookAt>();
    look->ParentTrans = foot;
    look->ParentCar = car;
    SceneObject a = world().create_object("A");
    a.set_position({10.0f, 0.0f, 0.0f});
    SceneObject b = world().create_object("B");
    b.set_position({-10.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_NEAR(yaw(turret), 0.0f, 1e-3f) << "no target: no turn";
    foot->target = a;
    car->target = b;
    // Both holders have a target, on opposite sides. With IsCar unset the turret follows the first
    // one, towards +X, a yaw of 90.
    frames(1);
    EXPECT_NEAR(yaw(turret), 90.0f, 0.1f);
    look->IsCar = true;
    frames(1);
    EXPECT_NEAR(yaw(turret), -90.0f, 0.1f);
    // Losing the target keeps the last heading instead of turning back to zero.
    car->target = SceneObject();
    frames(1);
    EXPECT_NEAR(yaw(turret), -90.0f, 0.1f);
}

}  // namespace
