/*
 * Tries out small ready-made components in a running world: text that types itself, a map that
 * follows from above and a camera that trails its target. Each test sets up the objects, lets
 * frames or seconds pass and then looks at the text or position that results.
 */
#include <gtest/gtest.h>

#include "platform/kits/MapMarker.h"
#include "platform/kits/MiniMap.h"
#include "platform/kits/ThirdPersonCamera.h"
#include "platform/kits/Typewriter.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

using Kits = testing_support::WorldFixture;

TEST_F(Kits, TypewriterRevealsWholeCharactersOverTime) {
    SceneObject o = world().create_object("Objective");
    auto* text = o.add_component<Text>();
    auto* typer = o.add_component<Typewriter>();
    typer->characters_per_second = 10.0f;
    typer->type_text("Größe 10");  // two-byte characters must never be cut in half
    EXPECT_EQ(text->text, "");
    frames(20);  // 1/3 s: 3.3 bytes, which would end inside the two-byte ö
    EXPECT_EQ(text->text, "Grö");
    // In total about 1.3 s at 10 per second, more than enough for the whole text.
    seconds(1.0f);
    EXPECT_EQ(text->text, "Größe 10");
    EXPECT_FALSE(typer->typing());
    typer->type_text("abc");
    // Shows the full text at once; no frame runs between the two calls.
    typer->finish();
    EXPECT_EQ(text->text, "abc");
}

TEST_F(Kits, TypewriterStandsStillWhileTheGameIsFrozen) {
    SceneObject o = world().create_object("Objective");
    auto* text = o.add_component<Text>();
    auto* typer = o.add_component<Typewriter>();
    typer->type_text("Destroy them all");
    world().clock().set_time_scale(0.0f);
    // Frames go by but game time does not, so not even the first letter may appear.
    frames(60);
    EXPECT_EQ(text->text, "");
}

TEST_F(Kits, MiniMapFollowsItsTargetFromAbove) {
    SceneObject robot = world().create_object("Robot");
    auto* map = world().create_object("MiniMap").add_component<MiniMap>();
    map->set_target(robot);
    robot.set_position({10, 0, -5});
    frames(1);
    // The map takes x and z from the robot and its own height for y.
    EXPECT_EQ(map->object().position(), Vec3(10, map->height, -5));
    world().destroy(robot);
    frames(2);  // a target gone is no target: the map holds still
    EXPECT_EQ(map->object().position(), Vec3(10, map->height, -5));
}

TEST_F(Kits, FollowCameraSettlesBehindAndAboveItsTarget) {
    SceneObject robot = world().create_object("Robot");
    auto* cam = world().create_object("Camera").add_component<ThirdPersonCamera>();
    cam->target = robot;
    cam->default_distance = 12.0f;
    cam->height = 3.0f;
    // The camera eases into place, so it gets time to settle and the checks allow 0.05 of error.
    seconds(5.0f);
    const Vec3 p = cam->object().position();
    EXPECT_NEAR(p.z, -12.0f, 0.05f);
    EXPECT_NEAR(p.y, 3.0f, 0.05f);
    // Not an exact 1, because the camera may tilt down: looking from 12 back and 3 up straight at
    // the target gives about 0.97.
    EXPECT_GT(glm::dot(cam->object().forward(), Vec3(0, 0, 1)), 0.9f);
}

}  // namespace
