/*
 * Answers geometric questions about a WorldShape: its bounds, its nearest point to a given point,
 * and its surface as triangles. Each of the three switches on the shape's kind and reads just the
 * members that kind uses. Mesh work goes through one shared triangle walk, so all three skip the
 * same unusable triangles. Nothing is cached, and the mesh arrays are borrowed, so they must
 * outlive the call.
 */
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool Bounds::contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::intersects(const Bounds& o) const {
    const Vec3 d = glm::abs(o.center - center);
    // Two boxes meet when, on every axis, their centres are no further apart than the sum of their
    // half sizes.
    const Vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds Bounds::from_min_max(const Vec3& lo, const Vec3& hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Vec3 WorldShape::axis_dir() const {
    Vec3 a(0.0f);
    a[axis] = 1.0f;
    return rotation * a;
}

namespace {

template <typename Fn>
void for_each_mesh_triangle(const WorldShape& s, Fn&& fn) {
    if (!s.vertices || !s.indices) return;
    const int n = static_cast<int>(s.vertices->size());
    // Testing t + 2 drops an incomplete last triangle: of 7 indices, the seventh is ignored.
    for (size_t t = 0; t + 2 < s.indices->size(); t += 3) {
        const int* i = &(*s.indices)[t];
        // mesh_vertex does not check its index, so a triangle with one bad index is left out
        // whole.
        if (i[0] < 0 || i[0] >= n || i[1] < 0 || i[1] >= n || i[2] < 0 || i[2] >= n) continue;
        fn(s.mesh_vertex(i[0]), s.mesh_vertex(i[1]), s.mesh_vertex(i[2]));
    }
}

// Half sizes of the world-aligned box around a rotated box. glm stores columns first, so m[0][i]
// is row i. A cube of half size 1 turned 45 degrees about y gets about 1.414 on x and z and stays
// 1 on y.
Vec3 abs_rotated_extents(const Quat& q, const Vec3& e) {
    const glm::mat3 m = glm::mat3_cast(q);
    // Row i of |R| dotted with e gives the world half size along axis i.
    Vec3 out(0.0f);
    for (int i = 0; i < 3; ++i)
        out[i] = std::fabs(m[0][i]) * e.x + std::fabs(m[1][i]) * e.y + std::fabs(m[2][i]) * e.z;
    return out;
}

}  // namespace

Bounds shape_bounds(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Box:
            return {s.centre, abs_rotated_extents(s.rotation, s.half_extents)};
        case ShapeKind::Sphere:
            return {s.centre, Vec3(s.radius)};
        case ShapeKind::Capsule: {
            // The segment's reach on each world axis, to which the cap radius is added: an upright
            // capsule with half_segment 0.5 and radius 0.5 gets extents (0.5, 1, 0.5).
            const Vec3 a = glm::abs(s.axis_dir()) * s.half_segment;
            return {s.centre, a + Vec3(s.radius)};
        }
        case ShapeKind::Mesh: {
            bool any = false;
            Vec3 lo(0.0f), hi(0.0f);
            for_each_mesh_triangle(s, [&](const Vec3& a, const Vec3& b, const Vec3& c) {
                for (const Vec3& v : {a, b, c}) {
                    // The first vertex replaces the zero start values; otherwise the box would
                    // stretch to the world origin.
                    lo = any ? glm::min(lo, v) : v;
                    hi = any ? glm::max(hi, v) : v;
                    any = true;
                }
            });
            // With no usable triangle the bounds shrink to a point at the object's origin.
            return any ? Bounds::from_min_max(lo, hi) : Bounds{s.centre, Vec3(0.0f)};
        }
    }
    return {s.centre, Vec3(0.0f)};
}

Vec3 closest_point_on_segment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Both ends coincide, so there is no direction to project on and a division by zero is
    // avoided.
    if (len2 <= 0.0f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Real-Time Collision Detection (Ericson), 5.1.5.
Vec3 closest_point_on_triangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    // Tests the corners and edges in turn, and reaches the face only when none of them is nearest.
    // The order matters, because the later tests count on the corner cases having returned.
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction along the edge.
    // With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-1,0), d1 is 4 and d3 is -12, giving 0.25 and
    // the point (1,0,0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = va + vb + vc;
    if (denom == 0.0f) return a;  // degenerate triangle
    // Above the face, va, vb and vc are in proportion to the weights of a, b and c; dividing by
    // their sum makes the weights add up to 1.
    const float v = vb / denom, w = vc / denom;
    return a + ab * v + ac * w;
}

Vec3 shape_closest_point(const WorldShape& s, const Vec3& p) {
    switch (s.kind) {
        case ShapeKind::Box: {
            // In the box's own frame the nearest point is a clamp per axis, which leaves an inside
            // point where it is. The clamp needs half extents that are not negative.
            const Vec3 local = glm::inverse(s.rotation) * (p - s.centre);
            return s.centre + s.rotation * glm::clamp(local, -s.half_extents, s.half_extents);
        }
        case ShapeKind::Sphere: {
            const Vec3 d = p - s.centre;
            const float len = glm::length(d);
            // A point at the very centre takes the first branch for any radius from 0 up, so len
            // is not 0 in the division. With radius 1 and len 4, d is scaled by 0.25.
            return len <= s.radius ? p : s.centre + d * (s.radius / len);
        }
        case ShapeKind::Capsule: {
            const Vec3 ax = s.axis_dir() * s.half_segment;
            // A capsule is the set of points within radius of its segment, so from here on it is
            // the sphere case around the nearest segment point.
            const Vec3 on = closest_point_on_segment(p, s.centre - ax, s.centre + ax);
            const Vec3 d = p - on;
            const float len = glm::length(d);
            return len <= s.radius ? p : on + d * (s.radius / len);
        }
        case ShapeKind::Mesh: {
            // A mesh is a surface: the nearest point is always on a triangle.
            float best = -1.0f;
            Vec3 out = s.centre;
            for_each_mesh_triangle(s, [&](const Vec3& a, const Vec3& b, const Vec3& c) {
                const Vec3 q = closest_point_on_triangle(p, a, b, c);
                const float d2 = glm::dot(q - p, q - p);
                // A negative best means no triangle yet, which no squared distance can equal. On a
                // tie the earlier triangle stays; with no usable triangle the result is the
                // shape's centre.
                if (best < 0.0f || d2 < best) best = d2, out = q;
            });
            return out;
        }
    }
    return s.centre;
}

namespace {

// Splits the quad along a to c. Both triangles keep the order of the corners, so the caller's
// winding decides which way they face.
void add_quad(std::vector<Vec3>& out, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

// A capsule (or, with half_segment 0, a sphere) as rings of quads, caps split at the segment.
void round_triangles(const WorldShape& s, std::vector<Vec3>& out) {
    constexpr int kSlices = 12;
    constexpr int kStacks = 8;  // even: the equator splits the two caps
    const Vec3 axis = s.axis_dir();
    // The cross product with a nearly parallel vector is close to zero and cannot be normalized,
    // so an axis near y uses another helper.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? kVec3Up : kVec3Right;
    const Vec3 u = glm::normalize(glm::cross(axis, helper));
    const Vec3 v = glm::cross(axis, u);
    auto point = [&](int stack, int slice) {
        const float phi = static_cast<float>(M_PI) * stack / kStacks;  // 0 at the top
        const float theta = 2.0f * static_cast<float>(M_PI) * slice / kSlices;
        // The ring shrinks to a point at both poles, so one triangle of each quad there has
        // practically no area.
        const float ring = std::sin(phi) * s.radius;
        const float along =
            std::cos(phi) * s.radius + (stack <= kStacks / 2 ? s.half_segment : -s.half_segment);
        return s.centre + axis * along + (u * std::cos(theta) + v * std::sin(theta)) * ring;
    };
    for (int st = 0; st < kStacks; ++st)
        for (int sl = 0; sl < kSlices; ++sl)
            add_quad(out, point(st, sl), point(st + 1, sl), point(st + 1, sl + 1),
                     point(st, sl + 1));
    if (s.half_segment > 0.0f) {
        // The cylinder between the caps.
        for (int sl = 0; sl < kSlices; ++sl) {
            const float t0 = 2.0f * static_cast<float>(M_PI) * sl / kSlices;
            const float t1 = 2.0f * static_cast<float>(M_PI) * (sl + 1) / kSlices;
            const Vec3 r0 = (u * std::cos(t0) + v * std::sin(t0)) * s.radius;
            const Vec3 r1 = (u * std::cos(t1) + v * std::sin(t1)) * s.radius;
            const Vec3 top = s.centre + axis * s.half_segment;
            const Vec3 bottom = s.centre - axis * s.half_segment;
            add_quad(out, top + r0, bottom + r0, bottom + r1, top + r1);
        }
    }
}

}  // namespace

void shape_triangles(const WorldShape& s, std::vector<Vec3>& out) {
    switch (s.kind) {
        case ShapeKind::Box: {
            Vec3 c[8];
            for (int i = 0; i < 8; ++i) {
                // The bits of i choose the signs: 1 is x, 2 is y and 4 is z, so corner 5 is (+x,
                // -y, +z). The face lists below depend on this numbering.
                const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                (i & 4) ? 1.0f : -1.0f);
                c[i] = s.centre + s.rotation * (sign * s.half_extents);
            }
            // Outward-facing, counter-clockwise seen from outside.
            add_quad(out, c[0], c[2], c[3], c[1]);  // -z
            add_quad(out, c[4], c[5], c[7], c[6]);  // +z
            add_quad(out, c[0], c[4], c[6], c[2]);  // -x
            add_quad(out, c[1], c[3], c[7], c[5]);  // +x
            add_quad(out, c[0], c[1], c[5], c[4]);  // -y
            add_quad(out, c[2], c[6], c[7], c[3]);  // +y
            break;
        }
        case ShapeKind::Sphere: {
            WorldShape round = s;
            // Works on a copy, since s is const; a leftover half_segment would stretch the sphere
            // into a capsule.
            round.half_segment = 0.0f;
            round_triangles(round, out);
            break;
        }
        case ShapeKind::Capsule:
            round_triangles(s, out);
            break;
        case ShapeKind::Mesh:
            for_each_mesh_triangle(s, [&](const Vec3& a, const Vec3& b, const Vec3& c) {
                out.insert(out.end(), {a, b, c});
            });
            break;
    }
}

}  // namespace platform
