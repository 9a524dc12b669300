/*
 * Drives a simulated car through its controls and checks the outcome in ranges: resting height,
 * speed, heading, braking, limits and its reaction to bad setup. The usual path is floor, car, a
 * short wait for the suspension to settle, then input axes or keys held over some seconds before
 * the state is read. Input keeps its value until it is set again, so a test that changes manoeuvre
 * has to release the old axis itself. Tests that loop over cases build a new world each time, and
 * the scene test takes the car and its tuning from JSON.
 */
#include <gtest/gtest.h>

#include "VehicleKit.h"

using namespace platform;
using vehicle_test::VehicleFixture;

namespace {

using VehicleDriveTest = VehicleFixture;

struct SettleCase {
    const char* what;
    // Added to the computed resting height, so the start follows the default tuning when that
    // changes.
    float drop;     // start this far above the resting height
    float yaw_deg;  // facing
    bool mounts_inside_body;
    bool trigger_under_car;
};

TEST_F(VehicleDriveTest, SettlesOnItsWheelsUprightAndStill) {
    const SettleCase cases[] = {
        {"dropped a little", 0.2f, 0.0f, false, false},
        {"dropped from a metre, turned", 1.0f, 120.0f, false, false},
        {"mounts inside its own box", 0.3f, 0.0f, true, false},
        {"a pickup trigger under it", 0.3f, 0.0f, false, true},
    };
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that the previous car, floor or pickup cannot touch the
        // next car.
        world_.reset();
        world_ = std::make_unique<World>(1);
        floor();
        if (c.trigger_under_car) {
            SceneObject pickup = world().create_object("Pickup");
            // With its centre at 0.4 and a height of 0.8 the trigger fills the space from 0 to
            // 0.8, right where the wheels come down. If it counted as ground, the car would rest
            // too high.
            pickup.set_position({0.0f, 0.4f, 0.0f});
            auto* t = pickup.add_component<BoxCollider>();
            t->size = {3.0f, 0.8f, 5.0f};
            t->is_trigger = true;
        }
        const float h = rest_height(VehicleDrive());
        VehicleDrive* d = car("Car", {0.0f, h + c.drop, 0.0f}, c.yaw_deg);
        if (c.mounts_inside_body) {
            auto* box = d->object().get_component<BoxCollider>();
            // With the mounts enclosed by the car's own box, that box must not be taken for
            // ground, or the car would not come to rest at the same height h as in the other
            // cases.
            box->center = {0.0f, 0.0f, 0.0f};
            box->size = {1.8f, 0.6f, 4.0f};  // reaches 0.3 below the origin, the mounts 0.2
        }
        SceneObject wheel = world().create_object("WheelFL", d->object());
        // Just one visual for four wheels: the list may be shorter than wheel_positions, and entry
        // 0 belongs to mount 0.
        d->wheel_objects = {wheel};

        seconds(3.0f);
        const SceneObject o = d->object();
        EXPECT_NEAR(o.position().y, h, 0.003f);
        EXPECT_NEAR(o.position().x, 0.0f, 0.02f);
        EXPECT_NEAR(o.position().z, 0.0f, 0.02f);
        EXPECT_GT(o.up().y, 0.9995f) << "level";
        // remainder() folds the difference into -180 to 180, so a yaw reported as -240 still
        // matches 120.
        EXPECT_NEAR(std::remainder(yaw_of(o) - c.yaw_deg, 360.0f), 0.0f, 0.1f);
        EXPECT_LT(d->speed(), 0.005f);
        EXPECT_EQ(d->grounded_wheels(), 4);
        EXPECT_EQ(d->gear(), 0);
        // The wheel visual stands on the floor under its mount.
        EXPECT_NEAR(wheel.position().y, d->wheel_radius, 0.02f);
        // Turns the mount from car space into world space, which is needed for the case that faces
        // 120 degrees.
        const Vec3 mount = o.transform_point(d->wheel_positions[0]);
        EXPECT_NEAR(wheel.position().x, mount.x, 0.01f);
        EXPECT_NEAR(wheel.position().z, mount.z, 0.01f);
        // And it stays that way.
        const Vec3 before = o.position();
        seconds(1.0f);
        EXPECT_LT(glm::length(o.position() - before), 0.005f) << "no jitter or creep";
    }
}

TEST_F(VehicleDriveTest, FullThrottleDrivesAlongItsFacingAndStaysUpright) {
    floor();
    VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f}, 90.0f);  // facing +X
    seconds(1.0f);
    input().set_axis("Vertical", 1.0f);
    seconds(3.0f);
    const SceneObject o = d->object();
    EXPECT_GT(d->forward_speed(), 15.0f);
    EXPECT_GT(o.position().x, 20.0f);
    EXPECT_NEAR(o.position().z, 0.0f, 0.3f) << "straight";
    EXPECT_GT(o.up().y, 0.99f);
    EXPECT_EQ(d->grounded_wheels(), 4);
    EXPECT_NEAR(d->speed_kmh(), d->speed() * 3.6f, 1e-3f);
    // Gears count up from 1 going forward, while the settled car reports 0 and the reversing one
    // -1.
    EXPECT_GE(d->gear(), 2);
    EXPECT_GT(d->rpm(), 900.0f);
    EXPECT_EQ(d->throttle(), 1.0f);
}

TEST_F(VehicleDriveTest, BrakeKeyStopsTheCarAndHoldsIt) {
    floor();
    VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f});
    seconds(0.5f);
    input().set_axis("Vertical", 1.0f);
    seconds(2.5f);
    const float cruising = d->forward_speed();
    // The braking checks need a car that is really moving, so the test ends here if it is not.
    ASSERT_GT(cruising, 12.0f);
    input().set_axis("Vertical", 0.0f);
    input().set_key("Space", true);
    seconds(0.5f);
    // Losing 3 m/s within half a second means an average deceleration above 6 m/s².
    EXPECT_LT(d->forward_speed(), cruising - 3.0f) << "braking bites at once";
    EXPECT_GT(d->brake(), 0.99f);
    seconds(3.0f);
    EXPECT_LT(d->speed(), 0.05f);
    // The brake key is still down during the next second, so this checks holding as well as
    // stopping.
    const Vec3 stopped = d->object().position();
    seconds(1.0f);
    EXPECT_LT(glm::length(d->object().position() - stopped), 0.01f) << "it does not reverse";
    EXPECT_GT(d->object().up().y, 0.99f);
}

TEST_F(VehicleDriveTest, ReverseThrottleBrakesFirstThenBacksUp) {
    floor();
    VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f});
    // A low limit, so that the car can brake, turn round its motion and reach the limit within the
    // four seconds below.
    d->reverse_speed = 4.0f;
    seconds(0.5f);
    input().set_axis("Vertical", 1.0f);
    seconds(1.5f);
    ASSERT_GT(d->forward_speed(), 5.0f);
    input().set_axis("Vertical", -1.0f);
    // Short on purpose: the car must still be rolling forward when the brake is read, because
    // later the same input is throttle in reverse.
    seconds(0.1f);
    EXPECT_GT(d->brake(), 0.99f) << "against the motion it is a brake";
    seconds(4.0f);
    EXPECT_LT(d->forward_speed(), -3.0f) << "then it reverses";
    EXPECT_GE(d->forward_speed(), -4.0f * 1.02f) << "no faster than reverse_speed";
    EXPECT_EQ(d->gear(), -1);
}

TEST_F(VehicleDriveTest, PositiveHorizontalTurnsRightNegativeLeft) {
    const float steers[] = {1.0f, -1.0f};
    for (float steer : steers) {
        SCOPED_TRACE(steer);
        world_.reset();
        world_ = std::make_unique<World>(1);
        floor();
        VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f});
        seconds(0.5f);
        input().set_axis("Vertical", 0.6f);
        seconds(1.0f);
        input().set_axis("Horizontal", steer);
        seconds(1.5f);
        const SceneObject o = d->object();
        const float yaw = yaw_of(o);
        // Multiplying by the steer sign lets one check serve both directions: a yaw of -30 with
        // steer -1 gives 30, while a turn the wrong way comes out negative.
        EXPECT_GT(yaw * steer, 20.0f) << "heading " << yaw;
        EXPECT_GT(o.position().x * steer, 0.5f) << "and it went that way";
        EXPECT_GT(o.up().y, 0.98f) << "upright in the turn";
        // The accepted range is 0.65 to 1.15 times max_steer_angle, with the sign taken out in the
        // same way.
        EXPECT_NEAR(d->steer_angle() * steer, d->max_steer_angle * 0.9f,
                    d->max_steer_angle * 0.25f);
        // The tyres grip: the car goes where it points, it does not slide sideways.
        const Vec3 v = o.get_component<Rigidbody>()->velocity();
        // The sideways part of the velocity must stay below a quarter of the speed, a slip angle
        // of about 14 degrees.
        EXPECT_LT(std::fabs(glm::dot(v, o.right())), 0.25f * glm::length(v));
    }
}

TEST_F(VehicleDriveTest, ReleasedThrottleCoastsSlowly) {
    floor();
    VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f});
    seconds(0.5f);
    input().set_axis("Vertical", 1.0f);
    seconds(2.0f);
    const float v0 = d->forward_speed();
    input().set_axis("Vertical", 0.0f);
    seconds(1.0f);
    const float v1 = d->forward_speed();
    // Together the two limits ask for a loss between 0.5 and 2.5 m/s in one second of coasting.
    EXPECT_LT(v1, v0 - 0.5f) << "it slows";
    EXPECT_GT(v1, v0 - 2.5f) << "gently, it is not braking";
    EXPECT_EQ(d->brake(), 0.0f);
    seconds(20.0f);
    EXPECT_LT(d->speed(), 0.05f) << "and rolls to a stop";
}

struct LimitCase {
    const char* what;
    float throttle;
    float limit;  // signed forward speed it must not pass
};

TEST_F(VehicleDriveTest, TopAndReverseSpeedsAreRespected) {
    const LimitCase cases[] = {
        {"forward", 1.0f, 8.0f},
        {"reverse", -1.0f, -4.0f},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        world_.reset();
        world_ = std::make_unique<World>(1);
        floor();
        VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f});
        d->top_speed = 8.0f;
        d->reverse_speed = 4.0f;
        // The throttle is set by code here, so the input axes must not be the source that drives
        // the car.
        d->use_input = false;
        d->set_throttle(c.throttle);
        float fastest = 0.0f;
        // 40 samples of 0.125 s make 5 s. Looking along the way catches an overshoot that a single
        // check at the end would miss.
        for (int i = 0; i < 40; ++i) {
            seconds(0.125f);
            // Dividing by the signed limit makes both directions positive: -3.9 / -4 is 0.975. A
            // car moving the wrong way gives a negative value and fails the last check.
            fastest = std::max(fastest, d->forward_speed() / c.limit);
        }
        EXPECT_LE(fastest, 1.01f);
        EXPECT_GT(d->forward_speed() / c.limit, 0.9f) << "and it gets close";
    }
}

TEST_F(VehicleDriveTest, TimeScaleZeroFreezesTheCar) {
    floor();
    VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f});
    seconds(0.5f);
    input().set_axis("Vertical", 1.0f);
    seconds(1.0f);
    const SceneObject o = d->object();
    const Vec3 p = o.position();
    const Quat q = o.rotation();
    // The throttle axis stays at 1 while time stands still, so the exact comparisons show that no
    // step ran, and the car drives on without new input.
    world().clock().set_time_scale(0.0f);
    frames(60);
    EXPECT_EQ(o.position(), p);
    EXPECT_EQ(o.rotation(), q);
    world().clock().set_time_scale(1.0f);
    seconds(0.5f);
    EXPECT_GT(o.position().z, p.z + 1.0f) << "and drives on after";
}

TEST_F(VehicleDriveTest, ScenesPlaceTheCarWithItsFields) {
    use_scene_dir({"Road"});
    // The floor is 1 high with its centre at -0.5, which puts its top at 0. "Car/WheelFL" refers
    // to a child that comes later in the file, so references have to be resolved after the objects
    // exist.
    write_scene("Road", R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
      {"name": "Car", "position": [0, 1, 0], "components": [
        {"type": "BoxCollider", "fields": {"center": [0, 0.1, 0], "size": [1.8, 0.5, 4]}},
        {"type": "Rigidbody", "fields": {"mass": 1200}},
        {"type": "VehicleDrive", "fields": {
          "wheel_positions": [[-0.8, -0.2, 1.4], [0.8, -0.2, 1.4], [-0.8, -0.2, -1.2],
                              [0.8, -0.2, -1.2]],
          "wheel_objects": ["Car/WheelFL"],
          "suspension_length": 0.4, "wheel_radius": 0.3, "spring_stiffness": 40000,
          "damping": 3500, "anti_roll": 6000, "grip": 1.1, "max_motor_force": 9000,
          "max_brake_force": 14000, "max_steer_angle": 35, "high_speed_steer": 0.4,
          "steer_speed": 200, "top_speed": 25, "reverse_speed": 6, "coast_deceleration": 1.5,
          "downforce": 3, "front_wheel_drive": false, "rear_wheel_drive": true,
          "ground_layers": -1, "use_input": true, "throttle_axis": "Vertical",
          "steer_axis": "Horizontal", "brake_key": "LeftShift"}}],
        "children": [{"name": "WheelFL"}]}
    ]})");
    ASSERT_TRUE(scene_manager().load_now("Road")) << log_.lines().back().text;
    auto* d = world().find("Car").get_component<VehicleDrive>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->wheel_positions[0], Vec3(-0.8f, -0.2f, 1.4f));
    EXPECT_EQ(d->wheel_objects.at(0), world().find("Car/WheelFL"));
    EXPECT_EQ(d->spring_stiffness, 40000.0f);
    EXPECT_FALSE(d->front_wheel_drive);
    EXPECT_EQ(d->brake_key, "LeftShift");
    EXPECT_EQ(d->top_speed, 25.0f);
    seconds(2.0f);
    // The scene's mass goes into the expected height, because a heavier body presses the springs
    // further down.
    EXPECT_NEAR(d->object().position().y, rest_height(*d, 1200.0f), 0.02f);
}

TEST_F(VehicleDriveTest, BadTuningIsReportedAndTheCarStaysSane) {
    struct BadCase {
        const char* what;
        float mass;
        float stiffness;
        float damping;
        const char* logged;
    };
    const BadCase cases[] = {
        {"springs made for a heavier car", 1.0f, 30000.0f, 3000.0f, "too stiff for a 1 kg body"},
        {"a negative spring", 1000.0f, -5.0f, 3000.0f, "spring_stiffness must be a number above 0"},
        {"damping that is not a number", 1000.0f, 30000.0f, NAN, "damping must be a number"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        world_.reset();
        world_ = std::make_unique<World>(1);
        // Without this, warnings of the previous case would still be in the log and could satisfy
        // or spoil the checks below.
        log_.clear();
        floor();
        VehicleDrive* d = car("Car", {0.0f, 1.2f, 0.0f});
        // Mass and tuning are changed after the car is built but before the first step, so the
        // simulation starts with the bad values.
        d->object().get_component<Rigidbody>()->mass = c.mass;
        d->spring_stiffness = c.stiffness;
        d->damping = c.damping;
        seconds(3.0f);
        EXPECT_TRUE(log_.contains(LogLevel::Warning, "VehicleDrive on 'Car'"));
        EXPECT_TRUE(log_.contains(LogLevel::Warning, c.logged));
        const SceneObject o = d->object();
        // Reporting is not enough: the car must also end upright and at rest, above 0.4 and below
        // its start at 1.2, so it has neither collapsed nor been thrown up.
        EXPECT_GT(o.up().y, 0.99f);
        EXPECT_GT(o.position().y, 0.4f);
        EXPECT_LT(o.position().y, 1.2f);
        EXPECT_LT(d->speed(), 0.05f);
        // Adds 1 for each log line holding the text. Three seconds of steps must still give a
        // single line.
        int said = 0;
        for (const LogLine& line : log_.lines())
            said += line.text.find(c.logged) != std::string::npos;
        EXPECT_EQ(said, 1) << "said once, not every step";
    }
}

TEST_F(VehicleDriveTest, WithoutABodyItSaysSoAndDoesNothing) {
    floor();
    SceneObject o = world().create_object("Cart");
    o.set_position({0.0f, 2.0f, 0.0f});
    auto* d = o.add_component<VehicleDrive>();
    input().set_axis("Vertical", 1.0f);
    seconds(0.5f);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "VehicleDrive on 'Cart': needs a Rigidbody"));
    // One warning in total over the half second, so it is not repeated per step and nothing else
    // complains.
    EXPECT_EQ(log_.count(LogLevel::Warning), 1);
    // An exact comparison works since nothing moves an object without a body, neither gravity nor
    // the throttle held at 1.
    EXPECT_EQ(o.position(), Vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(d->grounded_wheels(), 0);
}

}  // namespace
