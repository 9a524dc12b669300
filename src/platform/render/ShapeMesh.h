#pragma once
// Triangle meshes of the simple shapes, in object space, for the renderer and the debug view.
// Every shape fits the box [-0.5, 0.5] on each axis (a capsule of height h over diameter 1
// spans [-h/2, h/2] in y). Triangles wind so that cross(b - a, c - a) points out of the shape,
// and each vertex carries that outward normal and a UV.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // three per triangle
};

/// A unit cube, 24 vertices (flat faces).
MeshData box_mesh();
/// A sphere of diameter 1.
MeshData sphere_mesh(int segments = 24, int rings = 16);
/// A cylinder of diameter 1 and height 1 along y, with caps.
MeshData cylinder_mesh(int segments = 24);
/// A capsule along y of diameter 1 and full height `height` (caps included; below 1 reads 1).
MeshData capsule_mesh(float height, int segments = 24, int cap_rings = 6);
/// A 1 x 1 square on the XZ plane, facing +Y.
MeshData plane_mesh();
/// A flat-shaded mesh from object-space points and three indices per triangle. Triangles with
/// an index out of range (or a leftover one or two) are dropped and counted in `dropped`.
MeshData custom_mesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                     int* dropped = nullptr);

}  // namespace platform
