#pragma once
// The world-space shape of a collider, worked out from its fields and its object's pose and
// scale. One source for the sizes Bullet gets, the overlap tests, bounds() and the triangles
// navigation builds from, so they can never disagree.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half sizes

    /// The low and high corners, and the full size (twice the extents).
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    /// True when p is inside or on the faces.
    bool contains(const Vec3& p) const;
    /// True when the boxes overlap or touch.
    bool intersects(const Bounds& other) const;
    /// Bounds from a min and a max corner.
    static Bounds from_min_max(const Vec3& lo, const Vec3& hi);
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 centre{0.0f};  // world centre of the shape (mesh: the object's origin)
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 half_extents{0.5f};    // box
    float radius = 0.5f;        // sphere, capsule
    float half_segment = 0.0f;  // capsule: half the distance between the two cap centres
    int axis = 1;               // capsule axis in the shape's frame: 0 x, 1 y, 2 z
    // Mesh: object-space vertices, placed by scale, then rotation, then centre.
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<int>* indices = nullptr;
    Vec3 scale{1.0f};

    /// The capsule's axis in world space.
    Vec3 axis_dir() const;
    /// Mesh vertex i in world space.
    Vec3 mesh_vertex(int i) const { return centre + rotation * ((*vertices)[i] * scale); }
};

/// World bounds of the shape.
Bounds shape_bounds(const WorldShape& s);
/// The point of the shape nearest to p (p itself when inside a solid shape).
Vec3 shape_closest_point(const WorldShape& s, const Vec3& p);
/// Appends the shape's surface as world triangles (three vertices each). Spheres and capsules
/// are approximated by a few rings.
void shape_triangles(const WorldShape& s, std::vector<Vec3>& out);

/// Closest point of triangle abc to p.
Vec3 closest_point_on_triangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);
/// Closest point of segment ab to p.
Vec3 closest_point_on_segment(const Vec3& p, const Vec3& a, const Vec3& b);

}  // namespace platform
