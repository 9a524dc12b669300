/*
 * Checks how physics data enters a world: from scene files, from layer mask JSON and from meshes
 * set in code, and how a collider is turned back into triangles. The scene tests write a file,
 * load it through the scene manager, then read component fields or the log. The first goes on to
 * simulate, which shows that the loaded values also drive the bodies and queries.
 */
#include <gtest/gtest.h>

#include "PhysicsKit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "support/NoLoadContext.h"

using namespace platform;
using physics_test::PhysicsFixture;

namespace {

using PhysicsScene = PhysicsFixture;

// Covers the path from JSON to a running simulation: gravity, layers, constraint names and the
// fields of six component types.
TEST_F(PhysicsScene, SceneFilePlacesEveryComponentWithItsFields) {
    use_scene_dir({"Level"});
    write_scene("Level", R"({
      "scene": "Level",
      "physics": {"gravity": [0, -20, 0]},
      "objects": [
        {"name": "Ground", "layer": "Ground", "components": [
          {"type": "MeshCollider", "fields": {
            "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]],
            "indices": [0, 2, 1, 0, 3, 2]}}]},
        {"name": "Crate", "position": [0, 5, 0], "components": [
          {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [1, 1, 1]}},
          {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.1, "angular_drag": 0.2,
            "use_gravity": true, "is_kinematic": false, "continuous": true,
            "constraints": ["FreezeRotation", "FreezePositionX"]}}]},
        {"name": "Pickup", "position": [5, 1, 0], "components": [
          {"type": "SphereCollider", "fields": {"radius": 0.75, "is_trigger": true}}]},
        {"name": "Pole", "position": [-5, 2, 0], "components": [
          {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 4, "direction": 1}}]},
        {"name": "Hero", "position": [0, 1.5, 5], "components": [
          {"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8,
            "slope_limit": 40, "step_offset": 0.25, "skin_width": 0.05, "center": [0, 0.9, 0]}}]}
      ]})");
    // Later lines use the found objects without a null check, so a failed load has to end the test
    // here; the last log line is printed as the reason.
    ASSERT_TRUE(scene_manager().load_now("Level")) << log_.lines().back().text;

    EXPECT_EQ(physics().gravity(), Vec3(0.0f, -20.0f, 0.0f));
    auto* rb = world().find("Crate").get_component<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 2.0f);
    EXPECT_EQ(rb->constraints,
              RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    EXPECT_TRUE(rb->continuous);
    EXPECT_EQ(world().find("Pickup").get_component<SphereCollider>()->radius, 0.75f);
    EXPECT_TRUE(world().find("Pickup").get_component<SphereCollider>()->is_trigger);
    EXPECT_EQ(world().find("Pole").get_component<CapsuleCollider>()->height, 4.0f);
    EXPECT_EQ(world().find("Hero").get_component<CharacterController>()->step_offset, 0.25f);
    EXPECT_EQ(world().find("Ground").get_component<MeshCollider>()->indices.size(), 6u);

    // Two seconds of simulation. Falling 5 units at 20 units per second squared takes about 0.7 s,
    // so the crate has time to settle despite its drag.
    steps(100);
    // The crate lands on the mesh with the bottom of its raised box at y = 0.
    EXPECT_NEAR(world().find("Crate").position().y, 0.0f, 0.03f);
    // The crate also rests at the origin, so the mask is what brings the result down to the one
    // mesh collider.
    EXPECT_EQ(physics().overlap_sphere(Vec3(0.0f), 0.2f, Layers::mask({"Ground"})).size(), 1u);
}

// The same scene name is rewritten and loaded three times, so each load has to read the new text.
// A failed load must return false and also name the offending field in the log.
TEST_F(PhysicsScene, BadFieldValuesAreLoadErrors) {
    use_scene_dir({"Bad"});
    write_scene("Bad", R"({"objects": [
        {"name": "Crate", "components": [
          {"type": "Rigidbody", "fields": {"constraints": ["FreezeSideways"]}}]}]})");
    EXPECT_FALSE(scene_manager().load_now("Bad"));
    EXPECT_TRUE(log_.contains("Rigidbody.constraints"));
    write_scene("Bad", R"({"objects": [], "physics": {"gravity": "down"}})");
    EXPECT_FALSE(scene_manager().load_now("Bad"));
    EXPECT_TRUE(log_.contains("gravity"));
    // A gravity beyond a float would be an infinity in every body's velocity.
    write_scene("Bad", R"({"objects": [], "physics": {"gravity": [0, -1e300, 0]}})");
    EXPECT_FALSE(scene_manager().load_now("Bad"));
    // The full message is matched because the word "gravity" alone was already logged by the load
    // before.
    EXPECT_TRUE(log_.contains("gravity: number beyond the range of a float"));
}

TEST_F(PhysicsScene, BrokenMeshKeepsItsGoodTriangles) {
    SceneObject o = world().create_object("Rubble");
    auto* mesh = o.add_component<MeshCollider>();
    // Seven indices: 0, 2, 1 is a good triangle, 0, 7, 2 names a vertex that a list of three
    // lacks, and the last 1 is left over. Each kind of damage has its own error below.
    mesh->set_mesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}}, {0, 2, 1, 0, 7, 2, 1});
    RaycastHit hit;
    // The good triangle covers the part of the square where x is greater than z, so a ray at x
    // 0.2, z -0.5 goes through it. Its winding faces up, towards the ray.
    EXPECT_TRUE(physics().raycast(Vec3(0.2f, 3.0f, -0.5f), Vec3(0, -1, 0), hit));
    EXPECT_TRUE(
        log_.contains(LogLevel::Error, "MeshCollider on 'Rubble': 1 triangles name vertices"));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "not whole triangles"));
}

// A mask can be one layer name, a list of names that are combined, or a number taken as raw bits:
// 5 sets bits 0 and 2, and -1 sets all of them. Unknown names and other JSON types are errors.
TEST_F(PhysicsScene, LayerMaskFieldTakesNamesOrBits) {
    struct Case {
        const char* json;
        uint32_t expected;
        bool ok;
    };
    const Case cases[] = {
        {R"("Player")", 1u << 8, true},
        {R"(["Player", "Enemy"])", (1u << 8) | (1u << 9), true},
        {"5", 5u, true},
        {"-1", Layers::kAll, true},
        {R"(["Nowhere"])", 0u, false},
        {"true", 0u, false},
    };
    testing_support::NoLoadContext ctx;
    for (const Case& c : cases) {
        LayerMask m(0);
        // An empty string means success; the mask is compared just in that case, so its value
        // after a failure is left open.
        const std::string err = FieldCodec<LayerMask>::load(Json::parse(c.json), m, ctx);
        EXPECT_EQ(err.empty(), c.ok) << c.json << ": " << err;
        if (c.ok) {
            EXPECT_EQ(m.value, c.expected) << c.json;
        }
    }
}

TEST_F(PhysicsScene, CollidersDescribeThemselvesAsTrianglesForNavigation) {
    SceneObject o = box("Block", Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f));
    std::vector<Vec3> tris;
    static_cast<const ShapeSource*>(o.get_component<BoxCollider>())->append_world_triangles(tris);
    // Six faces of two triangles with three corners each; the points come as a flat list without
    // indices.
    ASSERT_EQ(tris.size(), 36u);
    int up = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        // Left unnormalised because the sign of y is all that is needed. It depends on the corner
        // order, so this also checks the winding.
        const Vec3 n = glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
        for (const Vec3& v : {tris[i], tris[i + 1], tris[i + 2]})
            EXPECT_TRUE(o.get_component<BoxCollider>()->bounds().contains(v));
        // The block spans y 0 to 2. Side triangles have no upward part and the bottom faces down,
        // which leaves the two triangles of the top.
        if (n.y > 0.0f && tris[i].y > 1.99f) ++up;
    }
    EXPECT_EQ(up, 2) << "the top faces up, so a navigation mesh can stand on it";
}

}  // namespace
