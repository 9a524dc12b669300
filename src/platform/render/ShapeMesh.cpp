#include "platform/render/ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

void add_vertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

/// Two triangles over the quad a b c d given counter-clockwise as seen from outside.
void add_quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

/// A surface of revolution around y: `profile` holds (radius, y) from the bottom up, with the
/// outward normal of each point in the profile plane (nr, ny).
MeshData revolve(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments,
                 float v_total) {
    MeshData m;
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            const Vec3 p(profile[r].x * ca, profile[r].y, profile[r].x * sa);
            Vec3 n(normals[r].x * ca, normals[r].y, normals[r].x * sa);
            const float len = glm::length(n);
            n = len > 0.0f ? n / len : Vec3(0.0f, normals[r].y >= 0.0f ? 1.0f : -1.0f, 0.0f);
            add_vertex(m, p, n,
                       {static_cast<float>(s) / static_cast<float>(segments),
                        v_total > 0.0f ? (profile[r].y + v_total * 0.5f) / v_total : 0.0f});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            const uint32_t b = a + 1, c = a + stride + 1, d = a + stride;
            // Angle grows from +X towards +Z; with y up that turns clockwise seen from outside,
            // so the quad goes a -> d -> c -> b to wind outwards.
            const bool degenerate_bottom = profile[r].x == 0.0f;
            const bool degenerate_top = profile[r + 1].x == 0.0f;
            if (!degenerate_top) m.indices.insert(m.indices.end(), {a, d, c});
            if (!degenerate_bottom) m.indices.insert(m.indices.end(), {a, c, b});
        }
    return m;
}

/// A flat cap disc at height y facing up (+1) or down (-1).
void add_cap(MeshData& m, float y, float facing, int segments) {
    const uint32_t centre = static_cast<uint32_t>(m.positions.size());
    add_vertex(m, {0.0f, y, 0.0f}, {0.0f, facing, 0.0f}, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        add_vertex(m, {0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0.0f, facing, 0.0f},
                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = centre + 1 + static_cast<uint32_t>(s), b = a + 1;
        if (facing > 0.0f)
            m.indices.insert(m.indices.end(), {centre, b, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

}  // namespace

MeshData box_mesh() {
    MeshData m;
    // Each face: its normal and two in-plane axes u, v with cross(u, v) = normal.
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        const Vec3 c = f.n * 0.5f;
        add_vertex(m, c - f.u * 0.5f - f.v * 0.5f, f.n, {0, 0});
        add_vertex(m, c + f.u * 0.5f - f.v * 0.5f, f.n, {1, 0});
        add_vertex(m, c + f.u * 0.5f + f.v * 0.5f, f.n, {1, 1});
        add_vertex(m, c - f.u * 0.5f + f.v * 0.5f, f.n, {0, 1});
        add_quad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

MeshData sphere_mesh(int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    std::vector<Vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        const float t = -0.5f * kPi + kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float x = r == 0 || r == rings ? 0.0f : 0.5f * std::cos(t);
        profile.push_back({x, 0.5f * std::sin(t)});
        normals.push_back({std::cos(t), std::sin(t)});
    }
    return revolve(profile, normals, segments, 1.0f);
}

MeshData cylinder_mesh(int segments) {
    segments = std::max(3, segments);
    MeshData m = revolve({{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}}, segments, 1.0f);
    add_cap(m, 0.5f, 1.0f, segments);
    add_cap(m, -0.5f, -1.0f, segments);
    return m;
}

MeshData capsule_mesh(float height, int segments, int cap_rings) {
    segments = std::max(3, segments);
    cap_rings = std::max(1, cap_rings);
    if (!(height >= 1.0f)) height = 1.0f;
    const float half_segment = (height - 1.0f) * 0.5f;
    std::vector<Vec2> profile, normals;
    // Bottom cap from the pole up to the equator, then the top cap from the equator.
    for (int r = 0; r <= cap_rings; ++r) {
        const float t = -0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(cap_rings);
        profile.push_back({r == 0 ? 0.0f : 0.5f * std::cos(t), -half_segment + 0.5f * std::sin(t)});
        normals.push_back({std::cos(t), std::sin(t)});
    }
    // With no straight part the two equators coincide; the second would only add a seam of
    // flat triangles.
    for (int r = half_segment > 0.0f ? 0 : 1; r <= cap_rings; ++r) {
        const float t = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(cap_rings);
        profile.push_back({r == cap_rings ? 0.0f : 0.5f * std::cos(t), half_segment + 0.5f * std::sin(t)});
        normals.push_back({std::cos(t), std::sin(t)});
    }
    return revolve(profile, normals, segments, height);
}

MeshData plane_mesh() {
    MeshData m;
    const Vec3 n(0, 1, 0);
    add_vertex(m, {-0.5f, 0, -0.5f}, n, {0, 0});
    add_vertex(m, {-0.5f, 0, 0.5f}, n, {0, 1});
    add_vertex(m, {0.5f, 0, 0.5f}, n, {1, 1});
    add_vertex(m, {0.5f, 0, -0.5f}, n, {1, 0});
    add_quad(m, 0, 1, 2, 3);
    return m;
}

MeshData custom_mesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                     int* dropped) {
    MeshData m;
    int bad = 0;
    const int n = static_cast<int>(vertices.size());
    const size_t whole = indices.size() / 3 * 3;
    bad += static_cast<int>(indices.size() - whole) > 0 ? 1 : 0;
    for (size_t i = 0; i < whole; i += 3) {
        const int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) {
            ++bad;
            continue;
        }
        const Vec3 a = vertices[ia], b = vertices[ib], c = vertices[ic];
        Vec3 normal = glm::cross(b - a, c - a);
        const float len = glm::length(normal);
        normal = len > 0.0f ? normal / len : Vec3(0, 1, 0);
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        // Planar UVs from the dominant axis, so a texture shows on any mesh.
        auto uv = [&](const Vec3& p) {
            const Vec3 an = glm::abs(normal);
            if (an.y >= an.x && an.y >= an.z) return Vec2(p.x, p.z);
            if (an.x >= an.z) return Vec2(p.z, p.y);
            return Vec2(p.x, p.y);
        };
        add_vertex(m, a, normal, uv(a));
        add_vertex(m, b, normal, uv(b));
        add_vertex(m, c, normal, uv(c));
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    if (dropped) *dropped = bad;
    return m;
}

}  // namespace platform
