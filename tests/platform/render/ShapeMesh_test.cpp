/*
 * Checks generated meshes by their geometry instead of against stored vertex lists. Each built-in
 * shape goes through the same measurements: matching array sizes, indices in range, extents,
 * shared edges, winding and unit normals. A second test feeds custom_mesh() a partly unusable
 * index list and looks at what survives.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "platform/render/ShapeMesh.h"

using namespace platform;

namespace {

/// Position rounded to a grid, so seam vertices that share a place count as one.
std::tuple<int, int, int> key(const Vec3& p) {
    // The grid step is 1e-4, so 0.5 and 0.500001 both become 5000 and compare as equal integers.
    return {int(std::lround(p.x * 1e4f)), int(std::lround(p.y * 1e4f)), int(std::lround(p.z * 1e4f))};
}

/// Number of edges not shared by exactly two triangles (0 for a closed surface).
int open_edges(const MeshData& m) {
    std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            auto a = key(m.positions[m.indices[t + e]]);
            auto b = key(m.positions[m.indices[t + (e + 1) % 3]]);
            // An edge whose ends round to the same place has no length and borders nothing, so
            // counting it would make a closed surface look open.
            if (a == b) continue;
            // std::minmax puts the ends in a fixed order, so an edge walked from a to b by one
            // triangle and from b to a by its neighbour lands in one entry.
            ++edges[std::minmax(a, b)];
        }
    int open = 0;
    for (auto& [edge, count] : edges) open += count != 2;
    return open;
}

TEST(ShapeMesh, ShapesAreClosedWindOutwardsAndFitTheirBox) {
    struct Case {
        const char* name;
        MeshData mesh;
        Vec3 half;  // expected half extents
        bool closed;
    };
    // The capsule's half height follows its argument, 3 giving 1.5, but does not drop below 0.5:
    // an argument of 0.2 yields the extents of a sphere.
    const Case cases[] = {
        {"box", box_mesh(), {0.5f, 0.5f, 0.5f}, true},
        {"sphere", sphere_mesh(), {0.5f, 0.5f, 0.5f}, true},
        {"cylinder", cylinder_mesh(), {0.5f, 0.5f, 0.5f}, true},
        {"capsule", capsule_mesh(3.0f), {0.5f, 1.5f, 0.5f}, true},
        {"capsule below one", capsule_mesh(0.2f), {0.5f, 0.5f, 0.5f}, true},
        {"plane", plane_mesh(), {0.5f, 0.0f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        const MeshData& m = c.mesh;
        ASSERT_EQ(m.positions.size(), m.normals.size()) << c.name;
        ASSERT_EQ(m.positions.size(), m.uvs.size()) << c.name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
        ASSERT_FALSE(m.indices.empty()) << c.name;
        for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size()) << c.name;

        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& p : m.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        EXPECT_NEAR(glm::length(hi - c.half), 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(glm::length(lo + c.half), 0.0f, 1e-4f) << c.name;

        // The plane is open along its four outer edges, each used by one triangle, while its inner
        // edges are shared.
        EXPECT_EQ(open_edges(m), c.closed ? 0 : 4) << c.name;
        int inward = 0, unit = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                       cc = m.positions[m.indices[t + 2]];
            const Vec3 face = glm::cross(b - a, cc - a);
            const Vec3 centre = (a + b + cc) / 3.0f;
            // Outward: away from the shape's centre for these convex shapes (up for the plane).
            const Vec3 out = c.closed ? centre : Vec3(0, 1, 0);
            if (glm::dot(face, out) <= 0.0f) ++inward;
            for (int k = 0; k < 3; ++k) {
                const Vec3 n = m.normals[m.indices[t + k]];
                if (std::abs(glm::length(n) - 1.0f) > 1e-4f) ++unit;
                if (glm::dot(n, face) < -1e-6f) ++inward;  // normals agree with the winding
            }
        }
        EXPECT_EQ(inward, 0) << c.name;
        EXPECT_EQ(unit, 0) << c.name;
    }
}

TEST(ShapeMesh, ACustomMeshDropsTrianglesItCannotBuild) {
    const std::vector<Vec3> v = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}};
    // Starting at -1 makes the check below fail if custom_mesh() leaves the count unwritten.
    int dropped = -1;
    const MeshData m = custom_mesh(v, {0, 1, 2, 2, 1, 3, 0, 9, 1, -1, 0, 1, 3, 2}, &dropped);
    EXPECT_EQ(dropped, 3);  // index 9, index -1 and the two left over
    // Triangles (0, 1, 2) and (2, 1, 3) remain. The first has the edges (0, 0, 1) and (1, 0, 0),
    // whose cross product is (0, 1, 0), hence the upward normals.
    ASSERT_EQ(m.indices.size(), 6u);
    for (const Vec3& n : m.normals) EXPECT_NEAR(n.y, 1.0f, 1e-6f);  // flat, from the winding
}

}  // namespace
