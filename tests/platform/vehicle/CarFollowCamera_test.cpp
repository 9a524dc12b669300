/*
 * Checks that a follow camera settles behind and above its car, lags while the car accelerates,
 * and holds still when disabled, frozen or without a target. Each driving test lays a floor,
 * creates a car and then a camera aimed at it, feeds input axes for some simulated seconds and
 * compares positions. The last test loads the camera from a scene instead and checks its fields
 * and its first placement.
 */
#include <gtest/gtest.h>

#include "VehicleKit.h"
#include "platform/core/TypeRegistry.h"
#include "platform/vehicle/CarFollowCamera.h"

using namespace platform;
using vehicle_test::VehicleFixture;

namespace {

class CarFollowCameraTest : public VehicleFixture {
protected:
    CarFollowCamera* camera(SceneObject target) {
        SceneObject o = world().create_object("VehicleCamera");
        // A starting place off to the side and in front of nothing in particular, so the camera
        // has to get to its resting place by itself.
        o.set_position({15.0f, 8.0f, -10.0f});
        auto* c = o.add_component<CarFollowCamera>();
        c->target = target;
        return c;
    }
};

TEST_F(CarFollowCameraTest, EndsBehindAndAboveTheCarLookingAtIt) {
    floor();
    VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f});
    CarFollowCamera* cam = camera(d->object());
    seconds(0.5f);
    input().set_axis("Vertical", 0.7f);
    input().set_axis("Horizontal", 0.6f);
    seconds(2.5f);
    input().set_axis("Vertical", 0.0f);
    input().set_axis("Horizontal", 0.0f);
    // Braking gives the smoothing time to catch up; while the car still moved, the camera would
    // trail and the tight limits below would not hold.
    input().set_key("Space", true);
    seconds(3.0f);
    const SceneObject car = d->object();
    ASSERT_GT(std::fabs(yaw_of(car)), 45.0f) << "the car turned, the camera had to swing round";

    const Vec3 rel = cam->object().position() - car.position();
    Vec3 ahead = car.forward();
    // Dropping the vertical part and normalizing again keeps a slight pitch of the car out of the
    // distances measured along the heading.
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    // Up crossed with ahead points to the car's right: for a car facing +Z, (0,1,0) x (0,0,1) is
    // (1,0,0).
    const Vec3 side = glm::cross(kVec3Up, ahead);
    EXPECT_NEAR(glm::dot(rel, ahead), -cam->distance, 0.2f) << "behind";
    EXPECT_NEAR(glm::dot(rel, side), 0.0f, 0.2f);
    EXPECT_NEAR(rel.y, cam->height, 0.1f) << "above";
    const Vec3 look_at = car.position() + Vec3(0.0f, cam->look_height, 0.0f);
    const Vec3 to_car = glm::normalize(look_at - cam->object().position());
    // A dot product of 0.999 between unit vectors allows about 2.6 degrees of error.
    EXPECT_GT(glm::dot(cam->object().forward(), to_car), 0.999f) << "looking at it";
}

TEST_F(CarFollowCameraTest, LagsWhileTheCarPullsAway) {
    floor();
    VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f});
    CarFollowCamera* cam = camera(d->object());
    seconds(0.5f);
    input().set_axis("Vertical", 1.0f);
    seconds(1.5f);
    const float gap = glm::length(cam->object().position() - d->object().position());
    // The resting gap is the hypotenuse of distance and height; with 8 and 3 it would be about
    // 8.54.
    const float rest_gap = std::sqrt(cam->distance * cam->distance + cam->height * cam->height);
    EXPECT_GT(gap, rest_gap + 0.5f) << "smoothed, not bolted on";
    EXPECT_LT(gap, cam->snap_distance);
}

struct HoldCase {
    const char* what;
    bool disable_camera;
    bool freeze_time;
};

TEST_F(CarFollowCameraTest, HoldsStillWhenDisabledOrAtTimeScaleZero) {
    const HoldCase cases[] = {
        {"camera disabled, the car drives on", true, false},
        {"time scale 0", false, true},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting first destroys the old world before the new one is built. Assigning straight
        // away would have both alive for a moment.
        world_.reset();
        world_ = std::make_unique<World>(1);
        floor();
        VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f});
        CarFollowCamera* cam = camera(d->object());
        seconds(0.5f);
        input().set_axis("Vertical", 1.0f);
        seconds(1.0f);
        const Vec3 p = cam->object().position();
        const Quat q = cam->object().rotation();
        const Vec3 car_at = d->object().position();
        if (c.disable_camera) cam->set_enabled(false);
        if (c.freeze_time) world().clock().set_time_scale(0.0f);
        seconds(1.0f);
        EXPECT_EQ(cam->object().position(), p);
        EXPECT_EQ(cam->object().rotation(), q);
        // Both sides are booleans: the car must have moved over a metre when just the camera was
        // disabled, and must not have when time was frozen.
        EXPECT_EQ(glm::length(d->object().position() - car_at) > 1.0f, c.disable_camera);

        cam->set_enabled(true);
        world().clock().set_time_scale(1.0f);
        seconds(0.2f);
        EXPECT_NE(cam->object().position(), p) << "follows again";
    }
}

TEST_F(CarFollowCameraTest, LostTargetLeavesItWhereItIs) {
    floor();
    VehicleDrive* d = car("Car", {0.0f, 1.0f, 0.0f});
    CarFollowCamera* cam = camera(d->object());
    seconds(0.5f);
    // destroy() takes effect at the end of a frame, so the camera may still follow during the next
    // one. Its position is therefore recorded after that frame.
    world().destroy(d->object());
    frames(1);  // gone at the end of this frame
    const Vec3 p = cam->object().position();
    seconds(0.5f);
    // The handle compares equal to nullptr once its object is gone; nobody resets it here.
    EXPECT_EQ(cam->target, nullptr);
    EXPECT_EQ(cam->object().position(), p);
}

TEST_F(CarFollowCameraTest, TheLevelControllerFindsItByTypeNameAndScenesPlaceIt) {
    ASSERT_NE(TypeRegistry::find("CarFollowCamera"), nullptr);
    use_scene_dir({"Cam"});
    write_scene("Cam", R"({"objects": [
      {"name": "Car", "position": [4, 0, 4]},
      {"name": "VehicleCamera", "components": [{"type": "CarFollowCamera", "fields": {
        "target": "Car", "distance": 8, "height": 3, "look_height": 0.5,
        "position_smoothing": 4, "rotation_smoothing": 2, "snap_distance": 50}}]}
    ]})");
    ASSERT_TRUE(scene_manager().load_now("Cam")) << log_.lines().back().text;
    auto* cam = world().find("VehicleCamera").get_component<CarFollowCamera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->target, world().find("Car"));
    EXPECT_EQ(cam->distance, 8.0f);
    EXPECT_EQ(cam->snap_distance, 50.0f);
    frames(1);
    // Placed at once on its first frame: 8 behind (the car faces +Z) and 3 up.
    const Vec3 p = cam->object().position();
    // From the car at (4, 0, 4), height gives y = 0 + 3 and distance gives z = 4 - 8 = -4.
    EXPECT_NEAR(p.x, 4.0f, 1e-4f);
    EXPECT_NEAR(p.y, 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, -4.0f, 1e-4f);
}

}  // namespace
