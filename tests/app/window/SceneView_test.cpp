#include <gtest/gtest.h>

#include "app/window/SceneView.h"
#include "platform/kits/MapMarker.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "support/LevelFixture.h"

using namespace platform;
using namespace frontend;

namespace {

int count_color(const SceneFrame& f, const Vec4& c) {
    int n = 0;
    for (const DrawItem& i : f.items) n += i.color == c;
    return n;
}

const DrawItem* item_of(const SceneFrame& f, const char* name) {
    for (const DrawItem& i : f.items)
        if (i.object.name() == name) return &i;
    return nullptr;
}

class LevelViewTest : public LevelFixture {};

TEST_F(LevelViewTest, TheLevelShowsItsShapesCamerasAndMiniMap) {
    start_level(2, 4, 1);
    SceneView view;
    SceneFrame f;
    view.build(world(), f);
    // No renderer in the scene: the debug view draws the colliders and stands in for actors.
    EXPECT_TRUE(f.debug_shapes);
    const Vec4 red = debug_color(find("Levels/Level4/GroundEnemies/EnemyRobot1"), false);
    const Vec4 sand = debug_color(find("Env/Building1"), true);
    // The level's ground enemies (robots and armed vehicles); flyers are hidden.
    EXPECT_EQ(count_color(f, red), find("Levels/Level4/GroundEnemies").child_count());
    EXPECT_GE(count_color(f, red), 16);
    EXPECT_EQ(count_color(f, sand), 8);  // the buildings
    const DrawItem* ground = item_of(f, "Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->grid);
    EXPECT_NE(ground->color, sand);
    EXPECT_EQ(f.camera.source, "Cameras/LevelOnCamera");  // the intro camera

    seconds(3.2f);  // the intro ends, play starts: the robot and its follow camera appear
    view.build(world(), f);
    EXPECT_EQ(f.camera.source, "Cameras/TransformerCamera");
    const DrawItem* robot = item_of(f, "Robot1");
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->color, debug_color(find("PlayerRig/Robot1"), false));
    EXPECT_NE(robot->color, red);

    ASSERT_TRUE(f.minimap.shown);
    EXPECT_TRUE(f.minimap.camera.params.orthographic);
    const size_t dots = f.minimap.dots.size();
    EXPECT_GE(dots, 8u);
    find("Levels/Level4/GroundEnemies/EnemyRobot2").get_component<MapMarker>()->set_shown(false);
    view.build(world(), f);
    EXPECT_EQ(f.minimap.dots.size(), dots - 1);
}

TEST_F(LevelViewTest, RenderersReplaceDebugShapesAndCarryTheirMaterial) {
    start_level(2, 1, 1);
    SceneObject crate = find("Env/Building1");
    auto* r = crate.add_component<Renderer>();
    r->shape = RenderShape::Capsule;
    r->size = {2.0f, 6.0f, 2.0f};
    r->own_material.set_color("_Color", {0.1f, 0.2f, 0.3f, 1.0f});
    r->own_material.set_texture("_MainTex", "brick");
    r->own_material.set_texture_offset("_MainTex", {0.5f, 0.0f});

    SceneView view;
    SceneFrame f;
    view.build(world(), f);
    EXPECT_FALSE(f.debug_shapes);  // a renderer in the scene: Auto turns the debug view off
    ASSERT_EQ(f.items.size(), 1u);
    const DrawItem& i = f.items[0];
    EXPECT_EQ(i.object, crate);
    EXPECT_EQ(i.mesh.shape, MeshShape::Capsule);
    EXPECT_FLOAT_EQ(i.mesh.capsule_height, 3.0f);  // 6 high over 2 wide
    EXPECT_EQ(i.texture, "brick");
    EXPECT_EQ(i.uv_offset, Vec2(0.5f, 0.0f));
    EXPECT_EQ(i.color, Vec4(0.1f, 0.2f, 0.3f, 1.0f));
    const Vec3 top = Vec3(i.model * glm::vec4(0, 1.5f, 0, 1));  // the mesh's top in world space
    EXPECT_NEAR(top.y, crate.position().y + 3.0f, 1e-4f);

    view.debug_mode = DebugShapes::On;
    view.build(world(), f);
    // The crate keeps its renderer only; the other shapes come back.
    int crate_items = 0;
    for (const DrawItem& d : f.items) crate_items += d.object == crate;
    EXPECT_EQ(crate_items, 1);
    EXPECT_GT(f.items.size(), 10u);
}


TEST_F(LevelViewTest, SpritesAreDrawnFlatInTheirObjectsPlaneFacingItsBack) {
    SceneObject o = world().create_object("Marker");
    o.set_position({10, 2, 0});
    auto* s = o.add_component<SpriteRenderer>();
    s->sprite = "arrow";
    s->width = 4.0f;
    s->height = 2.0f;
    s->flip_x = true;
    SceneView view;
    SceneFrame f;
    view.build(world(), f);
    const DrawItem* item = item_of(f, "Marker");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->mesh.shape, MeshShape::Plane);
    EXPECT_EQ(item->texture, "arrow");
    EXPECT_EQ(item->uv_scale, Vec2(-1, 1));  // mirrored through the UVs
    // The unit plane's corner (x 0.5, z 0.5) lands on the sprite's top right; its up on -z.
    const Vec3 corner = Vec3(item->model * glm::vec4(0.5f, 0.0f, 0.5f, 1.0f));
    EXPECT_NEAR(glm::distance(corner, Vec3(12, 3, 0)), 0.0f, 1e-4f);
    const Vec3 normal = glm::normalize(Vec3(item->model * glm::vec4(0, 1, 0, 0)));
    EXPECT_NEAR(normal.z, -1.0f, 1e-4f);
    s->set_enabled(false);
    view.build(world(), f);
    EXPECT_EQ(item_of(f, "Marker"), nullptr);
}

}  // namespace
