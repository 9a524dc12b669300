/*
 * Drives cars with on-screen pedals and checks that the result matches the same drive given in
 * code. Each test puts pedals on one shared canvas, presses them by direct calls and steps the
 * world, since the throttle and steering are read back from the VehicleDrive only after a step.
 * One test swaps in a fresh world for each case; the others keep the fixture's. The last loads
 * pedals from scene text and works them through named messages.
 */
#include <gtest/gtest.h>

#include "VehicleKit.h"
#include "platform/vehicle/VehiclePedal.h"
#include "platform/vehicle/VehiclePedals.h"

using namespace platform;
using vehicle_test::VehicleFixture;

namespace {

class VehiclePedalTest : public VehicleFixture {
protected:
    // Makes the canvas on first use and parents each later pedal to it, so hiding that one object
    // hides them all. Left empty, the vehicle names no car, which is enough when the scene holds
    // just one.
    VehiclePedal* pedal(PedalRole role, SceneObject vehicle = {}) {
        if (!canvas_) canvas_ = world().create_object("VehicleCanvas");
        SceneObject o = world().create_object(pedal_role_name(role), canvas_);
        auto* p = o.add_component<VehiclePedal>();
        p->role = role;
        p->vehicle = vehicle;
        return p;
    }
    // A handle into the current world: a test that replaces the world has to clear it too, so that
    // pedal() builds a new canvas there.
    SceneObject canvas_;
};

// The pedals held together in one run, and the throttle and steer that the code-driven twin is
// given to match them.
struct PedalCase {
    const char* what;
    std::vector<PedalRole> pressed;
    float throttle;  // what the same drive takes from code
    float steer;
};

TEST_F(VehiclePedalTest, PedalsDriveTheCarLikeTheAxes) {
    const PedalCase cases[] = {
        {"gas", {PedalRole::Gas}, 1.0f, 0.0f},
        {"gas and right", {PedalRole::Gas, PedalRole::Right}, 1.0f, 1.0f},
        {"gas and left", {PedalRole::Gas, PedalRole::Left}, 1.0f, -1.0f},
        {"brake from standing reverses", {PedalRole::Brake}, -1.0f, 0.0f},
    };
    for (const PedalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning alone would build the new world while the old one still lived; the reset
        // destroys the old one first.
        world_.reset();
        world_ = std::make_unique<World>(1);
        canvas_ = SceneObject();
        floor();
        VehicleDrive* by_pedal = car("ByPedal", {0.0f, 1.0f, 0.0f});
        // The twin stands 30 units to the side, giving both cars room for two seconds of driving.
        // The position check below takes the same 30 units off again.
        VehicleDrive* by_code = car("ByCode", {30.0f, 1.0f, 0.0f});
        // Without this the twin would listen to input as well, and the comparison would no longer
        // be between pedal and code.
        by_code->use_input = false;
        seconds(0.5f);
        for (PedalRole r : c.pressed) pedal(r, by_pedal->object())->press();
        by_code->set_throttle(c.throttle);
        by_code->set_steer(c.steer);
        seconds(2.0f);
        EXPECT_EQ(by_pedal->throttle(), c.throttle);
        EXPECT_EQ(by_pedal->steer(), c.steer);
        // Two cars standing still would also agree with each other, so movement is checked first.
        // The absolute value is for the reversing case, whose speed is negative.
        EXPECT_GT(std::fabs(by_pedal->forward_speed()), 2.0f) << "it moved";
        EXPECT_NEAR(by_pedal->forward_speed(), by_code->forward_speed(), 0.05f);
        EXPECT_NEAR(yaw_of(by_pedal->object()), yaw_of(by_code->object()), 0.5f);
        // What is left after removing the starting gap is how far the two paths drifted apart.
        const Vec3 offset = by_code->object().position() - by_pedal->object().position();
        EXPECT_NEAR(glm::length(offset - Vec3(30.0f, 0.0f, 0.0f)), 0.0f, 0.05f);
    }
}

TEST_F(VehiclePedalTest, PressedStateFollowsTheFingerAndHiding) {
    floor();
    VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f});
    VehiclePedal* gas = pedal(PedalRole::Gas);
    seconds(0.5f);
    EXPECT_FALSE(gas->is_pressed());
    gas->press();
    EXPECT_TRUE(gas->is_pressed());
    seconds(1.0f);
    EXPECT_EQ(d->throttle(), 1.0f);
    EXPECT_GT(d->forward_speed(), 3.0f);

    // The driving canvas is hidden (a pause): the foot comes off, and a touch on the hidden pedal
    // does nothing.
    canvas_.set_active(false);
    EXPECT_FALSE(gas->is_pressed());
    gas->press();
    EXPECT_FALSE(gas->is_pressed());
    // The pressed state changes at once, but the drive's throttle is checked after a few steps
    // have passed.
    seconds(0.1f);
    EXPECT_EQ(d->throttle(), 0.0f);
    EXPECT_EQ(world().service<VehiclePedals>().count(), 0u);

    canvas_.set_active(true);
    // Pressed and released with no step in between, so the tap must leave no throttle behind.
    gas->press();
    gas->release();
    EXPECT_FALSE(gas->is_pressed());
    seconds(0.1f);
    EXPECT_EQ(d->throttle(), 0.0f);
}

TEST_F(VehiclePedalTest, APedalForAnotherCarLeavesThisOneAlone) {
    floor();
    VehicleDrive* mine = car("Mine", {0.0f, 1.0f, 0.0f});
    VehicleDrive* other = car("Other", {20.0f, 1.0f, 0.0f});
    // The pedal names its car, so the first car must ignore it although it is in the same world.
    pedal(PedalRole::Gas, other->object())->press();
    seconds(1.0f);
    EXPECT_EQ(mine->throttle(), 0.0f);
    // A small tolerance and not zero, since the car was set down at y = 1 and is still settling on
    // its springs.
    EXPECT_LT(mine->speed(), 0.05f);
    EXPECT_EQ(other->throttle(), 1.0f);
}

TEST_F(VehiclePedalTest, ScenesNameThePedalRoles) {
    use_scene_dir({"Controls", "Bad"});
    // Three roles are given by name and the last by its number, 3, so both spellings are covered.
    // Only the brake names a vehicle, by the object's name.
    write_scene("Controls", R"({"objects": [
      {"name": "Car", "components": [{"type": "Rigidbody"}, {"type": "VehicleDrive"}]},
      {"name": "VehicleCanvas", "children": [
        {"name": "Race", "components": [{"type": "VehiclePedal", "fields": {"role": "Gas"}}]},
        {"name": "Break", "components": [
          {"type": "VehiclePedal", "fields": {"role": "Brake", "vehicle": "Car"}}]},
        {"name": "Left", "components": [{"type": "VehiclePedal", "fields": {"role": "Left"}}]},
        {"name": "Right", "components": [{"type": "VehiclePedal", "fields": {"role": 3}}]}]}
    ]})");
    ASSERT_TRUE(scene_manager().load_now("Controls")) << log_.lines().back().text;
    // The order matters: the index of each name is compared with the numeric value of its role,
    // from Gas = 0 to Right = 3.
    const char* names[] = {"Race", "Break", "Left", "Right"};
    for (int i = 0; i < 4; ++i) {
        auto* p =
            world().find(std::string("VehicleCanvas/") + names[i]).get_component<VehiclePedal>();
        ASSERT_NE(p, nullptr) << names[i];
        EXPECT_EQ(p->role, static_cast<PedalRole>(i));
    }
    EXPECT_EQ(world().find("VehicleCanvas/Break").get_component<VehiclePedal>()->vehicle,
              world().find("Car"));
    // The scene's buttons press and release it by operation name.
    SceneObject race = world().find("VehicleCanvas/Race");
    race.send_message("press");
    EXPECT_TRUE(race.get_component<VehiclePedal>()->is_pressed());
    race.send_message("release");
    EXPECT_FALSE(race.get_component<VehiclePedal>()->is_pressed());

    write_scene("Bad", R"({"objects": [{"name": "P", "components": [
      {"type": "VehiclePedal", "fields": {"role": "Accelerate"}}]}]})");
    // An unknown role name fails the whole load, and the log must name the field and list the
    // accepted words.
    EXPECT_FALSE(scene_manager().load_now("Bad"));
    EXPECT_TRUE(log_.contains("VehiclePedal.role"));
    EXPECT_TRUE(log_.contains("\"Gas\", \"Brake\", \"Left\" or \"Right\""));
}

}  // namespace
