/*
 * Tests rigid bodies through the shared physics fixture: falling and resting, forces, explosions,
 * kinematic motion, constraints, drag, compound colliders, time scale and bad field values. A test
 * builds a small scene, sets fields or applies forces, advances the simulation and compares the
 * result with hand-computed motion. Most expected numbers rest on the fixed 0.02 s step, so 50
 * steps make one second. Tests that depend on the clock advance whole frames instead.
 */
#include <gtest/gtest.h>

#include "PhysicsKit.h"

using namespace platform;
using physics_test::PhysicsFixture;

namespace {

using Bodies = PhysicsFixture;

TEST_F(Bodies, BallDroppedOnABoxComesToRestOnItsTop) {
    floor();
    // The this-> is needed because the new local variable hides the fixture method of the same
    // name, even in its own initialiser.
    Rigidbody* ball = this->ball("Ball", Vec3(0.0f, 3.0f, 0.0f), 0.5f);
    // Half a second of free fall covers about 1.2 m, which puts the ball near 1.8, well under the
    // limit of 2.5.
    steps(25);
    EXPECT_LT(ball->object().position().y, 2.5f) << "it falls";
    steps(125);
    // At rest the centre is one radius above the floor's top at y = 0.
    EXPECT_NEAR(ball->object().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(ball->velocity()), 0.0f, 0.05f);
}

// Tells modes that act at the call from those that wait for the step. With a push of 10 on mass 2,
// Force gives 10 / 2 * 0.02 = 0.1 after one step and Acceleration ignores the mass and gives 0.2.
// Impulse gives 10 / 2 = 5 at once, and VelocityChange gives 10 at once.
struct ForceCase {
    ForceMode mode;
    float before_step;  // velocity right after the call
    float after_step;   // after one 0.02 s step
};

TEST_F(Bodies, ForceModesOnAMassOfTwo) {
    const ForceCase cases[] = {
        {ForceMode::Force, 0.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 5.0f, 5.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const ForceCase& c : cases) {
        Rigidbody* rb = ball("B" + std::to_string(static_cast<int>(c.mode)),
                             Vec3(10.0f * static_cast<float>(c.mode), 0.0f, 0.0f), 0.5f, 2.0f);
        // Gravity is off so that nothing but the force changes the velocity.
        rb->use_gravity = false;
        rb->add_force(Vec3(10.0f, 0.0f, 0.0f), c.mode);
        EXPECT_NEAR(rb->velocity().x, c.before_step, 1e-4f) << static_cast<int>(c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.after_step, 1e-4f) << static_cast<int>(c.mode);
        world().destroy(rb->object());
        steps(1);
    }
}

// The push is strength * (1 - distance / radius): at distance 5 of 10 it is 5, at 2.5 it is 7.5,
// and at 12 it is nothing. A radius of 0 turns the falloff off, so a body 50 away still gets the
// full 10.
struct BlastCase {
    const char* what;
    Vec3 body;
    float radius;
    float upwards;
    Vec3 expected;  // velocity after an impulse of strength 10 at the origin (mass 1)
};

TEST_F(Bodies, ExplosionPushesAwayWithLinearFalloff) {
    // The upward modifier of 5 lowers the point the push comes from to (0, -5, 0), so the
    // direction to (5, 0, 0) is 45 degrees up. The strength still uses the real distance of 5,
    // which gives 5 split evenly: about 3.54 on x and on y.
    const float h = 5.0f * std::sqrt(0.5f);
    const BlastCase cases[] = {
        {"half way", {5.0f, 0.0f, 0.0f}, 10.0f, 0.0f, {5.0f, 0.0f, 0.0f}},
        {"a quarter way", {0.0f, 0.0f, -2.5f}, 10.0f, 0.0f, {0.0f, 0.0f, -7.5f}},
        {"outside the radius", {12.0f, 0.0f, 0.0f}, 10.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
        {"lifted by the upward modifier", {5.0f, 0.0f, 0.0f}, 10.0f, 5.0f, {h, h, 0.0f}},
        {"radius 0 reaches anywhere", {50.0f, 0.0f, 0.0f}, 0.0f, 0.0f, {10.0f, 0.0f, 0.0f}},
    };
    for (const BlastCase& c : cases) {
        Rigidbody* rb = ball("Target", c.body);
        rb->use_gravity = false;
        rb->add_explosion_force(10.0f, Vec3(0.0f), c.radius, c.upwards, ForceMode::Impulse);
        // Read without a step, since an impulse changes the velocity at the call.
        const Vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f) << c.what;
        world().destroy_immediate(rb->object());
    }
}

TEST_F(Bodies, KinematicBodyFollowsItsObjectAndFallsOnceDynamic) {
    Rigidbody* rb = ball("Lift", Vec3(0.0f, 5.0f, 0.0f));
    rb->is_kinematic = true;
    steps(50);
    EXPECT_FLOAT_EQ(rb->object().position().y, 5.0f) << "gravity does not move it";
    // This push must also leave nothing behind: a kept upward speed of 100 would break the fall
    // check once the body is dynamic.
    rb->add_force(Vec3(0.0f, 100.0f, 0.0f), ForceMode::VelocityChange);
    steps(5);
    EXPECT_FLOAT_EQ(rb->object().position().y, 5.0f) << "nor do forces";

    // While kinematic, the object's transform drives the body, and one step is enough to carry the
    // move over.
    rb->object().set_position(Vec3(3.0f, 5.0f, 0.0f));
    steps(1);
    EXPECT_NEAR(rb->world_center_of_mass().x, 3.0f, 1e-5f) << "the body follows the object";
    EXPECT_EQ(physics().overlap_sphere(Vec3(3.0f, 5.0f, 0.0f), 0.1f).size(), 1u);

    rb->is_kinematic = false;
    steps(25);
    // Free fall for 25 steps is 0.5 * 9.81 * 0.25, about 1.23 m. The extra 0.1 allows for stepping
    // error, so the ball must be below about 3.87.
    EXPECT_LT(rb->object().position().y, 5.0f - 0.5f * 9.81f * 0.25f + 0.1f);
    EXPECT_NEAR(rb->object().position().x, 3.0f, 1e-4f);
}

TEST_F(Bodies, TeleportedBodyLeavesItsOldContactsBehind) {
    // A thin ledge, and a ball resting on it, put by code just below it: it falls on, free.
    box("Ledge", Vec3(0.0f, -0.1f, 0.0f), Vec3(4.0f, 0.2f, 4.0f));
    floor(20.0f);
    // Lowers the floor's top to -10, so the other balls start at their resting height of -9.5.
    world().find("Floor").set_position(Vec3(0.0f, -10.5f, 0.0f));
    // Other resting pairs: Bullet then retires a parted pair only a few per step.
    for (int i = 0; i < 40; ++i)
        ball("Other", Vec3(-15.0f + (i % 8) * 1.5f, -9.5f, -15.0f + (i / 8) * 1.5f));
    Rigidbody* rb = ball("Ball", Vec3(0.0f, 0.5f, 0.0f));
    steps(60);
    ASSERT_NEAR(rb->object().position().y, 0.5f, 0.02f);
    // The ledge fills y from -0.2 to 0 and the ball's top is now at -0.4, so they no longer touch.
    // A contact kept from before the move would still push the ball up.
    rb->object().set_position(Vec3(0.0f, -0.9f, 0.0f));
    steps(1);
    EXPECT_LT(rb->velocity().y, 0.0f) << "not shoved back up through the ledge";
    EXPECT_LT(rb->object().position().y, -0.9f);
}

TEST_F(Bodies, KinematicBodyPushesDynamicOnes) {
    Rigidbody* pusher = ball("Pusher", Vec3(-2.0f, 0.0f, 0.0f));
    pusher->is_kinematic = true;
    Rigidbody* crate = ball("Crate", Vec3(0.0f, 0.0f, 0.0f));
    crate->use_gravity = false;
    for (int i = 0; i < 50; ++i) {
        // Fifty moves of 0.06 take the pusher from x = -2 to x = 1. The two radii add up to 1, so
        // the crate ends near x = 2 or beyond.
        pusher->object().translate(Vec3(0.06f, 0.0f, 0.0f));
        steps(1);
    }
    EXPECT_GT(crate->object().position().x, 1.0f);
}

struct FreezeCase {
    const char* what;
    RigidbodyConstraints constraints;
    int frozen_axis;  // position axis that must not move
};

TEST_F(Bodies, ConstraintsHoldFrozenAxesAndRotation) {
    const FreezeCase cases[] = {
        {"y and rotation",
         RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation, 1},
        {"x and rotation",
         RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation, 0},
    };
    for (const FreezeCase& c : cases) {
        Rigidbody* rb = ball("Frozen", Vec3(1.0f, 2.0f, 3.0f));
        // Set before the velocities and the torque, so those calls and the steps after them meet
        // the constraint.
        rb->constraints = c.constraints;
        rb->add_force(Vec3(4.0f, 5.0f, 6.0f), ForceMode::VelocityChange);
        rb->set_angular_velocity(Vec3(3.0f, 2.0f, 1.0f));
        rb->add_torque(Vec3(5.0f, 5.0f, 5.0f), ForceMode::Impulse);
        const Vec3 start = rb->object().position();
        steps(20);
        const Vec3 p = rb->object().position();
        EXPECT_NEAR(p[c.frozen_axis], start[c.frozen_axis], 1e-5f) << c.what;
        // Without drag, 20 steps at 4 and 6 m/s give 1.6 and 2.4 m along x and z, so a length over
        // 1 shows that the freeze did not stop the whole body.
        EXPECT_GT(glm::length(p - start), 1.0f) << c.what << ": the free axes move";
        EXPECT_NEAR(glm::length(rb->angular_velocity()), 0.0f, 1e-6f) << c.what;
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_GT(std::fabs(glm::dot(rb->object().rotation(), quat_identity())), 0.99999f)
            << c.what;
        world().destroy_immediate(rb->object());
    }
}

TEST_F(Bodies, VelocityInThePlane) {
    Rigidbody* cloud = ball("Cloud", Vec3(0.0f, 1.0f, 4.0f));
    cloud->use_gravity = false;
    cloud->set_velocity_2d(Vec2(-3.0f, 0.5f));
    EXPECT_EQ(cloud->velocity_2d(), Vec2(-3.0f, 0.5f));
    steps(50);
    // Fifty steps are one second, so the offset equals the velocity: -3 on x, and 1 + 0.5 on y.
    // Depth stays at 4.
    EXPECT_NEAR(cloud->object().position().x, -3.0f, 1e-3f);
    EXPECT_NEAR(cloud->object().position().y, 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(cloud->object().position().z, 4.0f);
}

TEST_F(Bodies, DragSlowsABody) {
    Rigidbody* free = ball("Free", Vec3(0.0f, 0.0f, 0.0f));
    Rigidbody* dragged = ball("Dragged", Vec3(0.0f, 0.0f, 5.0f));
    for (Rigidbody* rb : {free, dragged}) {
        rb->use_gravity = false;
        rb->angular_drag = 0.0f;
        rb->set_velocity(Vec3(10.0f, 0.0f, 0.0f));
    }
    dragged->drag = 5.0f;
    steps(1);
    EXPECT_NEAR(free->velocity().x, 10.0f, 1e-4f);
    // One step scales the velocity by 1 - drag * step = 1 - 5 * 0.02 = 0.9, giving 9.0. The
    // tolerance is tight enough to reject exponential decay, which would give about 9.05.
    EXPECT_NEAR(dragged->velocity().x, 10.0f * (1.0f - 5.0f * 0.02f), 1e-3f);
}

TEST_F(Bodies, ScaleOfTheObjectSizesItsCollider) {
    floor();
    Rigidbody* rb = ball("Big", Vec3(0.0f, 4.0f, 0.0f), 0.5f);
    rb->object().set_local_scale(Vec3(3.0f));
    steps(150);
    // The radius of 0.5 times the scale of 3 puts the resting centre at 1.5.
    EXPECT_NEAR(rb->object().position().y, 1.5f, 0.03f);
}

TEST_F(Bodies, CollidersOnChildrenMoveWithTheBody) {
    floor();
    SceneObject cart = world().create_object("Cart");
    cart.set_position(Vec3(0.0f, 3.0f, 0.0f));
    auto* rb = cart.add_component<Rigidbody>();
    // Both wheels touch the floor on one line along x, so an unfrozen cart could tip over around
    // it.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    for (float x : {-1.0f, 1.0f}) {
        SceneObject wheel = world().create_object(x < 0 ? "Left" : "Right", cart);
        wheel.set_local_position(Vec3(x, -0.5f, 0.0f));
        wheel.add_component<SphereCollider>()->radius = 0.5f;
    }
    steps(100);
    // The wheels hang 0.5 below the cart and have radius 0.5, so the cart rests at 1.0 and the
    // wheels at 0.5.
    EXPECT_NEAR(cart.position().y, 1.0f, 0.02f) << "it stands on both wheels";
    EXPECT_NEAR(world().find("Left").position().y, 0.5f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(Vec3(1.0f, 5.0f, 0.0f), Vec3(0, -1, 0), hit));
    // The hit names the child that owns the collider, while its rigidbody is the one on the
    // parent.
    EXPECT_EQ(hit.object.name(), "Right");
    EXPECT_EQ(hit.rigidbody.get(), rb);
    EXPECT_EQ(world().find("Right").get_component<SphereCollider>()->attached_rigidbody(), rb);

    // Without the body the wheels are static colliders where they stand.
    rb->set_enabled(false);
    steps(10);
    EXPECT_EQ(world().find("Right").get_component<SphereCollider>()->attached_rigidbody(), nullptr);
    EXPECT_NEAR(cart.position().y, 1.0f, 0.02f);
    EXPECT_EQ(physics().overlap_sphere(Vec3(-1.0f, 0.5f, 0.0f), 0.1f).size(), 1u);
}

TEST_F(Bodies, TimeScaleZeroStopsThePhysicsAndItsContacts) {
    floor();
    Rigidbody* rb = ball("Ball", Vec3(0.0f, 0.6f, 0.0f));
    auto* log = rb->object().add_component<physics_test::ContactLog>();
    // Uses frames rather than steps here, because the clock decides how many physics steps a frame
    // runs, and a scale of 0 must give none.
    world().clock().set_time_scale(0.0f);
    const int64_t before = physics().step_count();
    frames(60);
    EXPECT_FLOAT_EQ(rb->object().position().y, 0.6f);
    EXPECT_TRUE(log->lines.empty());
    EXPECT_EQ(physics().step_count(), before);
    world().clock().set_time_scale(1.0f);
    frames(30);
    EXPECT_LT(rb->object().position().y, 0.6f);
    EXPECT_FALSE(log->lines.empty());
}

TEST_F(Bodies, BadFieldValuesAreLoggedAndReplaced) {
    Rigidbody* rb = ball("Odd", Vec3(0.0f, 5.0f, 0.0f));
    rb->mass = -3.0f;
    rb->drag = std::nanf("");
    steps(10);
    EXPECT_TRUE(log_.contains(LogLevel::Error, "Rigidbody on 'Odd': mass -3"));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "drag"));
    // One error for the mass and one for the drag, over ten steps. It is counted before the bad
    // force below, so whatever that call logs does not matter.
    EXPECT_EQ(log_.count(LogLevel::Error), 2) << "logged once, not every step";
    EXPECT_LT(rb->object().position().y, 5.0f) << "it still falls";
    rb->add_force(Vec3(std::nanf(""), 0.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
}

}  // namespace
