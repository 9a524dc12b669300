/*
 * Asks the navigation service for nearest points and paths, and checks when it builds its mesh and
 * from which settings. Some tests place boxes by code, others write scene files and load them. The
 * first query builds the mesh from the shapes present at that time; it then stays until rebuild()
 * is called or another scene is loaded. The counter in the build info goes up with each of these
 * and shows when a build took place.
 */
#include "platform/nav/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestBox.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "support/WorldFixture.h"

using namespace platform;
using testing_support::add_box;

namespace {

class NavigationTest : public testing_support::WorldFixture {
protected:
    Navigation& nav() { return world().service<Navigation>(); }
};

TEST_F(NavigationTest, SamplePositionFindsTheNearestMeshPoint) {
    add_box(world(), "Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    add_box(world(), "Block", {0, 1, 0}, {4, 2, 4}, NavArea::Obstacle);
    // Thinner than a cell of height: it must still not become floor.
    add_box(world(), "Plate", {6, 0.02f, 6}, {2, 0.04f, 2}, NavArea::Obstacle);
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vec3 p;
        float max_distance;
        int mask;
        bool found;
        Vec3 expected;  // checked with a tolerance of 0.3 when found
    };
    // The mesh ends one agent radius of 0.5 from an edge: the floor reaches 10, so its far corner
    // is at 9.5, and the block's side at z = -2 gives -2.5. The thin plate covers 5 to 7, so from
    // its middle the nearest floor is 1.5 away, out of reach with 0.5. A distance of 0 finds
    // nothing, even right above the floor.
    const Case cases[] = {
        {"above the floor maps down", {5, 3, -5}, 5, 1, true, {5, 0, -5}},
        {"far outside", {100, 0, 100}, 5, 1, false, {}},
        {"far outside, huge distance", {100, 0, 100}, 1e30f, 1, true, {9.5f, 0, 9.5f}},
        {"inside an obstacle maps to its edge", {0, 0, -1.5f}, 5, 1, true, {0, 0, -2.5f}},
        {"on a thin obstacle", {6, 0.1f, 6}, 0.5f, 1, false, {}},
        {"too far above", {5, 3, -5}, 1, 1, false, {}},
        {"not a number", {kNaN, 0, 0}, 5, 1, false, {}},
        {"no walkable area in the mask", {5, 0, 5}, 5, 2, false, {}},
        {"distance 0", {5, 0, 5}, 0, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value no query would return, so a failed call that writes to out is noticed.
        Vec3 out{-999.0f};
        ASSERT_EQ(nav().sample_position(c.p, c.max_distance, c.mask, out), c.found);
        if (!c.found) {
            EXPECT_EQ(out, Vec3(-999.0f)) << "out is left alone";
            continue;
        }
        EXPECT_LT(glm::distance(out, c.expected), 0.3f) << out.x << ", " << out.y << ", " << out.z;
        // The limit holds for the straight distance in space, height included: the point 3 units
        // above the floor is found with a reach of 5 but not with 1.
        EXPECT_LE(glm::distance(out, c.p), c.max_distance);
    }
}

TEST_F(NavigationTest, PathGoesAroundObstacles) {
    add_box(world(), "Floor", {0, -0.1f, 0}, {30, 0.2f, 30});
    add_box(world(), "Wall", {0, 1, 0}, {20, 2, 1}, NavArea::Obstacle);
    std::vector<Vec3> corners;
    ASSERT_EQ(nav().calculate_path({0, 0, -5}, {0, 0, 5}, Navigation::kAllAreas, corners),
              NavPathStatus::Complete);
    // Start, goal and at least one bend; a straight path would have two corners.
    ASSERT_GE(corners.size(), 3u);
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    // The wall ends at x = 10, so with the radius the path bends at about 10.5. Each half is then
    // the root of 10.5 squared plus 5 squared, about 11.6, and together 23.3; one unit is taken
    // off as tolerance. The straight line would be 10.
    EXPECT_GT(length, 2.0f * std::sqrt(10.5f * 10.5f + 5.0f * 5.0f) - 1.0f);
    // The list still holds the corners of the first path, so finding it empty shows that a failed
    // call clears it.
    EXPECT_EQ(nav().calculate_path({0, 0, -5}, {200, 0, 5}, 1, corners), NavPathStatus::Invalid);
    EXPECT_TRUE(corners.empty());
}

class NavigationScenes : public NavigationTest {
protected:
    NavigationScenes() { use_scene_dir({"A", "B"}); }
    // The pieces are joined as plain text: extra_objects must begin with a comma, since it follows
    // the floor, and section must end with one, since "objects" comes after it.
    static std::string floor_at(float x, const std::string& extra_objects = "",
                                const std::string& section = "") {
        return R"({"scene": "S", )" + section + R"("objects": [
          {"name": "Floor", "position": [)" +
               std::to_string(x) + R"(, -0.1, 0],
           "components": [{"type": "TestBox", "fields": {"size": [20, 0.2, 20]}},
                          {"type": "NavMeshSource", "fields": {"area": "walkable"}}]})" +
               extra_objects + "]}";
    }
};

TEST_F(NavigationScenes, EachSceneLoadGetsItsOwnMesh) {
    write_scene("A", floor_at(0));
    write_scene("B", floor_at(100, R"(,
          {"name": "Rock", "position": [100, 1, 0],
           "components": [{"type": "TestBox", "fields": {"size": [2, 2, 2]}},
                          {"type": "NavMeshSource", "fields": {"area": "obstacle"}}]},
          {"name": "Guard", "position": [105, 0, 5],
           "components": [{"type": "NavMeshAgent", "fields": {
              "speed": 7, "angular_speed": 90, "acceleration": 12, "stopping_distance": 1.5,
              "radius": 0.4, "height": 1.8, "auto_braking": false, "update_rotation": false,
              "avoidance_quality": 1}}]})",
                              R"("navmesh": {"agent_radius": 1.0, "cell_size": 0.25},)"));
    Vec3 out;
    ASSERT_TRUE(scene_manager().load_now("A"));
    EXPECT_TRUE(nav().sample_position({0, 0, 0}, 1, 1, out));
    // The place where scene B will have its floor. It must be empty now and filled after the next
    // load, while the origin goes the other way.
    EXPECT_FALSE(nav().sample_position({100, 0, 0}, 1, 1, out));
    EXPECT_EQ(nav().build_info().builds, 1);

    ASSERT_TRUE(scene_manager().load_now("B"));
    EXPECT_FALSE(nav().sample_position({0, 0, 0}, 1, 1, out));
    EXPECT_TRUE(nav().sample_position({95, 0, 0}, 1, 1, out));
    EXPECT_EQ(nav().build_info().builds, 2);
    EXPECT_FALSE(nav().build_info().from_cache);
    EXPECT_FLOAT_EQ(nav().settings().agent_radius, 1.0f);
    EXPECT_FLOAT_EQ(nav().build_info().cell_size, 0.25f);
    // The section's radius keeps the mesh 1 unit from the rock (x 99..101).
    EXPECT_TRUE(nav().sample_position({97.5f, 0, 0}, 0.3f, 1, out));
    EXPECT_FALSE(nav().sample_position({98.7f, 0, 0}, 0.3f, 1, out));

    auto* guard = world().find("Guard").get_component<NavMeshAgent>();
    ASSERT_NE(guard, nullptr);
    EXPECT_FLOAT_EQ(guard->speed, 7.0f);
    EXPECT_FLOAT_EQ(guard->angular_speed, 90.0f);
    EXPECT_FLOAT_EQ(guard->acceleration, 12.0f);
    EXPECT_FLOAT_EQ(guard->stopping_distance, 1.5f);
    EXPECT_FLOAT_EQ(guard->radius, 0.4f);
    EXPECT_FLOAT_EQ(guard->height, 1.8f);
    EXPECT_FALSE(guard->auto_braking);
    EXPECT_FALSE(guard->update_rotation);
    EXPECT_EQ(guard->avoidance_quality, 1);
    EXPECT_TRUE(guard->is_on_navmesh());

    // Back to A: the same shapes and settings as before, so the mesh comes from the cache;
    // A has no section, so the defaults are back.
    ASSERT_TRUE(scene_manager().load_now("A"));
    EXPECT_TRUE(nav().sample_position({0, 0, 0}, 1, 1, out));
    // A mesh taken from the cache still counts as a build, so the counter goes up and from_cache
    // tells the difference.
    EXPECT_EQ(nav().build_info().builds, 3);
    EXPECT_TRUE(nav().build_info().from_cache);
    EXPECT_FLOAT_EQ(nav().settings().agent_radius, 0.5f);
}

TEST_F(NavigationScenes, ALevelWithMarkedShapesGetsItsMeshInsideTheLoad) {
    write_scene("A", floor_at(0, "", R"("navmesh": {"cell_size": 0.5},)"));
    ASSERT_TRUE(scene_manager().load_now("A"));
    // No frame has run and nothing has asked for a path: the first frame of play does not
    // pay for the build.
    const Navigation* n = world().find_service<Navigation>();
    ASSERT_NE(n, nullptr) << "the scene's navmesh section made the service";
    EXPECT_EQ(n->build_info().builds, 1);
    EXPECT_TRUE(n->build_info().has_mesh);
}

// The scene is checked as a file and not loaded. The first error has to name the key or value that
// is wrong, so that whoever edits the level can find it.
TEST_F(NavigationScenes, BadNavigationDataIsALoadError) {
    struct Case {
        const char* name;
        std::string scene;
        const char* mentions;
    };
    const std::string rock = R"(,
          {"name": "Rock", "components": [{"type": "NavMeshSource", "fields": {"area": "lava"}}]})";
    const std::string agent = R"(,
          {"name": "Guard", "components": [{"type": "NavMeshAgent", "fields": {"speed": "fast"}}]})";
    const Case cases[] = {
        {"negative radius", floor_at(0, "", R"("navmesh": {"agent_radius": -1},)"), "agent_radius"},
        {"unknown partition", floor_at(0, "", R"("navmesh": {"partition": "fast"},)"), "partition"},
        {"unknown key", floor_at(0, "", R"("navmesh": {"agent_radiuss": 1},)"), "agent_radiuss"},
        {"not an object", floor_at(0, "", R"("navmesh": 5,)"), "navmesh"},
        {"unknown area", floor_at(0, rock), "lava"},
        {"agent field of the wrong kind", floor_at(0, agent), "speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_scene("B", c.scene);
        const auto errors = scene_manager().check_scene_file(temp_.path() / "scenes/B.scene.json");
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().to_string().find(c.mentions), std::string::npos)
            << errors.front().to_string();
    }
}

// Covers the one-time build. The bridge spans x 10 to 30, so once it is part of the mesh a point
// at its end is within reach.
TEST_F(NavigationTest, RebuildTakesShapesAddedByCode) {
    add_box(world(), "Floor", {0, -0.1f, 0}, {10, 0.2f, 10});
    Vec3 out;
    // Besides finding nothing, this query causes the first build, with just the floor in place.
    // Without it the bridge would already be in the mesh.
    EXPECT_FALSE(nav().sample_position({30, 0, 0}, 1, 1, out));
    add_box(world(), "Bridge", {20, -0.1f, 0}, {20, 0.2f, 4});
    EXPECT_FALSE(nav().sample_position({30, 0, 0}, 1, 1, out)) << "built once, until rebuild()";
    nav().rebuild();
    EXPECT_TRUE(nav().sample_position({30, 0, 0}, 1, 1, out));
    // One build for the first query and one for rebuild(); the query in between added none.
    EXPECT_EQ(nav().build_info().builds, 2);
}

}  // namespace
