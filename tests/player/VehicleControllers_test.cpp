/*
 * Tests the flying car, the space ship and the traffic bike in an arena that advances in steps of
 * 0.02 s. Input is set on the world's shared Input service, a few steps are run, and then the
 * body, the transform or the component's fields are read. Key and axis values stay set until
 * changed, and the clock runs on through a test, so tests that loop over cases destroy the old
 * vehicle, and release held keys, before building the next. Expected values follow from the step
 * length, such as a blend of 1 % per step or 15 units of climb in 50 steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/EnemyArena.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/kits/RotationTween.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/ui/Slider.h"
#include "player/BikeComponents.h"
#include "player/CarController.h"
#include "player/ParticilController.h"
#include "player/SpaceShipController.h"

using namespace platform;
using enemies_test::EnemyArena;

namespace {

/// Signed degrees in -180..180 of an Euler angle in 0..360.
float signed_deg(float a) {
    // For example 330 becomes -30, so a small turn to either side of zero can be compared by sign
    // and size; exactly 180 stays 180.
    return a > 180.0f ? a - 360.0f : a;
}

class FlyingCar : public EnemyArena {
protected:
    /// A flying car in the air without gravity, with or without a throttle slider.
    CarController* car(bool with_slider = true) {
        SceneObject o = box("FlyingCar", "FlyCar", {0, 50, 0}, true);
        // The car is inactive while its slider is assigned, so the controller already has it when
        // it wakes. Without a slider the field stays empty, which is a supported setup.
        o.set_active(false);
        auto* c = o.add_component<CarController>();
        if (with_slider) {
            SceneObject s = world().create_object("Throttle");
            c->slider = s.add_component<Slider>();
        }
        o.set_active(true);
        return c;
    }
    Input& in() { return world().service<Input>(); }
};

TEST_F(FlyingCar, TheFirstFrameSetsTheSliderTo02AndWithoutASliderTheThrottleStays0) {
    for (bool with_slider : {true, false}) {
        CarController* c = car(with_slider);
        steps(1);
        EXPECT_EQ(CarController::Instance.get(), c);
        EXPECT_FLOAT_EQ(c->gasThrottle, with_slider ? 0.2f : 0.0f) << with_slider;
        if (with_slider) {
            EXPECT_FLOAT_EQ(c->slider->value(), 0.2f);
        }
        // The old car has to be gone before the next is built, because Instance is expected to
        // point at the new one.
        world().destroy(c->object());
        steps(1);
    }
}

TEST_F(FlyingCar, TakeOffHoldsTheNoseUpFor2sThenTheStickSteersAndTheThrottlePushesForward) {
    CarController* c = car();
    steps(1);
    EXPECT_TRUE(c->StartForce);
    // During take-off the controller sets the vertical axis to -1 itself, without stick input;
    // this is the nose-up command.
    EXPECT_FLOAT_EQ(c->vAxis, -1.0f);
    while (now() < 2.05) steps(1);
    EXPECT_FALSE(c->StartForce);
    // The hold has ended by now, so this stick value must come through unchanged.
    in().set_axis("Vertical", 0.3f);
    steps(1);
    EXPECT_FLOAT_EQ(c->vAxis, 0.3f);
    // Thrust along the nose: the body gains speed the way it faces.
    const Vec3 v = c->rig->velocity();
    EXPECT_GT(glm::dot(v, c->object().forward()), 0.0f);
}

TEST_F(FlyingCar, BankIsFullBeyondATenthOfStickAndNoneAtExactlyATenth) {
    struct Case {
        float h;
        float roll_sign;  // 0: no bank
    } cases[] = {{0.1f, 0}, {-0.1f, 0}, {0.11f, -1}, {-0.11f, 1}, {1.0f, -1}};
    for (const Case& k : cases) {
        CarController* c = car();
        // Ends the take-off phase at once and cancels the pending call that would end it later, so
        // the stick is in control from the first step.
        c->StartForce = false;
        c->cancel_invoke("ChangeBool");
        in().set_axis("Horizontal", k.h);
        // Ten blends of 1 % cover 1 - 0.99^10, about 9.6 % of the way, which gives a roll near 2.4
        // degrees out of 25.
        steps(10);
        const float roll = signed_deg(c->object().local_euler_angles().z);
        if (k.roll_sign == 0) {
            EXPECT_NEAR(roll, 0.0f, 1e-3f) << k.h;
        } else {
            // A stick to the right gives a negative roll, so multiplying by the expected sign
            // makes both directions positive. The lower bound of 0.5 also shows that the bank
            // isn't scaled by the stick: at 0.11 a scaled bank would reach only about 0.26
            // degrees.
            EXPECT_GT(roll * k.roll_sign, 0.5f) << k.h;
            // Every frame blends 1 % of the way (0.02 × 0.5) towards a full 25 degrees.
            EXPECT_LT(std::fabs(roll), 25.0f * 0.11f) << k.h;
        }
        world().destroy(c->object());
        steps(1);
    }
}

TEST_F(FlyingCar, LettingGoOfTheStickLevelsThePitchGraduallyNotAtOnce) {
    CarController* c = car();
    c->StartForce = false;
    c->cancel_invoke("ChangeBool");
    c->object().set_local_euler_angles({-30.0f, 0.0f, 0.0f});
    in().set_axis("Vertical", 0.0f);
    // One step takes off about 1 % of the 30 degrees, leaving roughly -29.7.
    steps(1);
    const float after_one = signed_deg(c->object().local_euler_angles().x);
    EXPECT_LT(after_one, -29.0f) << "one frame moves only about 1 % towards level";
    EXPECT_GT(after_one, -30.0f);
    // After 500 such steps 0.99^500 of the angle is left, under 1 % of it or about 0.2 degrees,
    // inside the tolerance of 0.5.
    for (int i = 0; i < 500; ++i) steps(1);  // 10 s
    EXPECT_NEAR(signed_deg(c->object().local_euler_angles().x), 0.0f, 0.5f);
}

TEST_F(FlyingCar, LeftShiftBrakesWithDrag3AndLettingGoCruisesWith05) {
    CarController* c = car();
    steps(1);
    in().set_key("LeftShift", true);
    steps(1);
    EXPECT_FLOAT_EQ(c->rig->drag, 3.0f);
    // The brake has to last as long as the key is held and not only in the step in which it went
    // down.
    steps(3);
    EXPECT_FLOAT_EQ(c->rig->drag, 3.0f);
    in().set_key("LeftShift", false);
    steps(1);
    EXPECT_FLOAT_EQ(c->rig->drag, 0.5f);
}

TEST_F(FlyingCar, TheLandingProbeZeroesTheThrottleAndEndsLandingBelow10) {
    // The slab is 1 unit thick and centred at y = 0, so its top lies at 0.5 and the cars at 30 and
    // 5 are on opposite sides of the 10 unit limit.
    box("Ground", "Untagged", {0, 0, 0}, false, {200, 1, 200});
    struct Case {
        float height;
        bool still_landing;
    } cases[] = {{30.0f, true}, {5.0f, false}};
    for (const Case& k : cases) {
        CarController* c = car();
        c->object().set_position({0, k.height, 0});
        c->object().get_component<Rigidbody>()->is_kinematic = true;  // holds its height
        steps(1);
        c->StartForce = false;
        // The first step has begun the take-off and may have tipped the nose; levelling the car
        // gives both heights the same pose for the probe.
        c->object().set_rotation(quat_identity());
        c->isEndFly = true;
        steps(1);
        // The throttle goes to zero at both heights; only the end of the landing depends on how
        // near the ground is.
        EXPECT_FLOAT_EQ(c->slider->value(), 0.0f) << k.height;
        EXPECT_EQ(c->isEndFly, k.still_landing) << k.height;
        world().destroy(c->object());
        steps(1);
    }
}

TEST_F(FlyingCar, WingsSpreadOnTakeOffAndEndFlyFoldsThemFlamesOutAfter01sHiddenAfter2s) {
    SceneObject wings = world().create_object("Wings");
    // The wings are put together while hidden and shown only once the animator, flames and tween
    // are in place.
    wings.set_active(false);
    AnimatorController ac;
    ASSERT_EQ(AnimatorController::parse(Json::parse(R"({"parameters": {"wingsOpen": true},
        "states": [{"name": "Open", "length": 1, "loop": true}]})"), ac), "");
    auto* anim = wings.add_component<Animator>();
    anim->set_controller(std::move(ac));
    auto* flames = wings.add_component<ParticilController>();
    flames->fireparticleLeft = world().create_object("FlameL", wings);
    flames->fireparticlRight = world().create_object("FlameR", wings);
    SceneObject left = world().create_object("LeftWing", wings);
    auto* tween = left.add_component<RotationTween>();
    tween->to = {0, 0, 40};
    // The tween starts disabled, so if it is enabled after the car wakes, the car must have
    // switched it on.
    tween->set_enabled(false);
    wings.set_active(true);

    SceneObject o = box("FlyingCar", "FlyCar", {0, 50, 0}, true);
    o.set_active(false);
    auto* c = o.add_component<CarController>();
    c->flyWings = wings;
    o.set_active(true);
    EXPECT_TRUE(tween->enabled());
    EXPECT_TRUE(tween->playing());
    steps(10);
    EXPECT_GT(signed_deg(left.local_euler_angles().z), 1.0f) << "the wing turns";

    c->EndFly();
    EXPECT_FALSE(tween->enabled());
    EXPECT_FALSE(anim->get_bool("wingsOpen"));
    EXPECT_TRUE(flames->fireparticleLeft.active_self());
    // EndFly leaves the flames burning at first. Six steps carry the clock just past the 0.1 s
    // after which they go out, while the wings themselves are still visible.
    steps(6);  // 0.12 s
    EXPECT_FALSE(flames->fireparticleLeft.active_self());
    EXPECT_FALSE(flames->fireparticlRight.active_self());
    EXPECT_TRUE(wings.active_self());
    while (now() < 2.25) steps(1);
    // EndFly was called after ten steps, at 0.2 s, so the wings are due to vanish at 2.2 s, just
    // before the loop above ends.
    EXPECT_FALSE(wings.active_self());
}

// Supplies a ship at a chosen height with its box and rigidbody, and a shortcut to the shared
// input.
class SpaceShip : public EnemyArena {
protected:
    SpaceShipController* ship(float height) {
        SceneObject o = box("Ship", "Player", {0, height, 0}, true);
        return o.add_component<SpaceShipController>();
    }
    Input& in() { return world().service<Input>(); }
};

TEST_F(SpaceShip, UAndMNeverLeaveTheBand31p9To120AndUWinsWhenBothAreHeld) {
    // A case gives the start height, the keys held, whether they are pressed on the device
    // keyboard or the ordinary one, and the height after one second. At 15 units per second, 119
    // would become 134 and 33 would become 18 without the limits.
    struct Case {
        float start;
        bool u, m, device;
        float expect;
    } cases[] = {
        {119.0f, true, false, false, 120.0f},  // climbs, stops at the top
        {33.0f, false, true, false, 31.9f},    // sinks, stops at the bottom
        {60.0f, true, true, false, 75.0f},     // both: U wins, 15 units in 1 s
        {60.0f, false, true, true, 45.0f},     // the device keyboard's M counts too
        {31.9f, false, true, false, 31.9f},
    };
    for (const Case& k : cases) {
        SpaceShipController* s = ship(k.start);
        // A kinematic body isn't moved by forces, so a change of height comes from the held keys
        // alone.
        s->object().get_component<Rigidbody>()->is_kinematic = true;
        (k.device ? in().device().set_key("U", k.u) : in().set_key("U", k.u));
        (k.device ? in().device().set_key("M", k.m) : in().set_key("M", k.m));
        steps(50);  // 1 s of held keys
        EXPECT_NEAR(s->object().position().y, k.expect, 0.05f) << k.start;
        // The tiny margin allows for float rounding only; the limits themselves are hard.
        EXPECT_GE(s->object().position().y, SpaceShipController::kLowest - 1e-4f);
        EXPECT_LE(s->object().position().y, SpaceShipController::kHighest + 1e-4f);
        // Keys belong to the world and not to the ship, so they are released on both keyboards;
        // otherwise they would still be held in the next case.
        in().set_key("U", false), in().set_key("M", false);
        in().device().set_key("U", false), in().device().set_key("M", false);
        world().destroy(s->object());
        steps(1);
    }
}

TEST_F(SpaceShip, ABuildingStopsItAndAfterTheFirstContactItMovesAt20FullyFrozen) {
    SpaceShipController* s = ship(50.0f);
    // The building is 1 unit deep around z = 0.9, so its near face is at z = 0.4, within reach of
    // the ship at z = 0 from the start.
    box("Building", "Building", {0, 50, 0.9f}, false, {4, 4, 1});
    steps(2);
    EXPECT_FLOAT_EQ(s->speedmove, 0.0f);
    // While blocked the ship may still slide along X, the one axis left free.
    EXPECT_EQ(s->rb->constraints, RigidbodyConstraints::FreezePositionY |
                                      RigidbodyConstraints::FreezePositionZ |
                                      RigidbodyConstraints::FreezeRotation);
    s->object().set_position({0, 50, -20});  // clear of it
    steps(2);
    EXPECT_FLOAT_EQ(s->speedmove, 20.0f);
    EXPECT_EQ(s->rb->constraints, RigidbodyConstraints::FreezeAll);
    // More steps without contact show that the speed stays at 20 instead of going back to its
    // value before the first collision.
    steps(3);
    EXPECT_FLOAT_EQ(s->speedmove, 20.0f);
}

TEST_F(SpaceShip, PickupsThatEnterItsTriggerAreTakenOthersStay) {
    SpaceShipController* s = ship(50.0f);
    // The ship's own collider becomes the trigger, so the objects placed around it enter it
    // without being pushed away.
    s->object().get_component<BoxCollider>()->is_trigger = true;
    SceneObject coin = box("Coin", "coin", {0, 50, 0.5f});
    SceneObject health = box("Health", "health", {0, 50, -0.5f});
    SceneObject rock = box("Rock", "Untagged", {0.5f, 50, 0});
    steps(2);
    EXPECT_FALSE(coin.active_self());
    EXPECT_FALSE(health.active_self());
    EXPECT_TRUE(rock.active_self());
    EXPECT_EQ(SpaceShipController::instance.get(), s);
}

class TrafficBike : public EnemyArena {};

TEST_F(TrafficBike, ARiderFallsAsARagdollAndCriesOutUnlessTheBikeIsAlreadyEmpty) {
    struct Case {
        DriverStatus status;
        bool cry;
    } cases[] = {{DriverStatus::AI, true}, {DriverStatus::EmptyOn, false}};
    for (const Case& k : cases) {
        SceneObject bike = box("Bike", "Vehicle", {0, 0.5f, 0}, true);
        bike.get_component<Rigidbody>()->is_kinematic = true;
        auto* driver = bike.add_component<TrafficDriver>();
        driver->status = k.status;
        SceneObject rider = world().create_object("Rider", bike);
        rider.set_local_position({0, 1, 0});
        auto* voice = rider.add_component<AudioSource>();
        voice->play_on_awake = false;
        auto* limb = rider.add_component<BoxCollider>();
        // A seated rider has its limb collider off and its body kinematic. The fall must reverse
        // both, or the rider would neither collide nor be moved by physics.
        limb->set_enabled(false);
        auto* body = rider.add_component<Rigidbody>();
        body->is_kinematic = true;
        auto* b = bike.add_component<BikeComponents>();
        b->driver = rider;
        b->forcePoint = body;
        b->deathSoundClips = {"scream1", "scream2"};
        steps(1);
        driver->status = k.status;  // the driver's own start may set it
        // Clearing this flag is what makes the bike drop its rider on the next step.
        b->driving = false;
        steps(1);
        EXPECT_FALSE(b->driver);
        EXPECT_FALSE(rider.parent()) << "let go of";
        EXPECT_FALSE(body->is_kinematic);
        EXPECT_TRUE(limb->enabled());
        EXPECT_EQ(voice->is_playing(), k.cry);
        EXPECT_LT(glm::dot(body->velocity(), bike.forward()), -30.0f) << "thrown backwards";
        while (now() < 11.0 * (&k - cases + 1)) steps(10);
        // The clock isn't reset between cases, so the wait above ends at 11 s for the first and 22
        // s for the second. Either way more than 10 s have passed since the rider fell.
        EXPECT_FALSE(rider) << "cleared away after 10 s";
        world().destroy(bike);
        steps(1);
    }
}

TEST_F(TrafficBike, DeadRiderEmptiesTheBikeAndDropsTheRiderSilently) {
    SceneObject bike = box("Bike", "Vehicle", {0, 0.5f, 0}, true);
    auto* driver = bike.add_component<TrafficDriver>();
    SceneObject rider = world().create_object("Rider", bike);
    auto* voice = rider.add_component<AudioSource>();
    voice->play_on_awake = false;
    auto* b = bike.add_component<BikeComponents>();
    b->driver = rider;
    b->deathSoundClips = {"scream1"};
    steps(1);
    b->deadRider();
    // This is the same status that kept the fall silent in the previous test, so when driving ends
    // below no cry may follow, although a clip is available.
    EXPECT_EQ(driver->status, DriverStatus::EmptyOn);
    EXPECT_FALSE(b->driver);
    b->driving = false;
    steps(1);
    EXPECT_FALSE(voice->is_playing());
}

}  // namespace
