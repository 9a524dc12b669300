#pragma once
// A triangle-mesh collider for level geometry: object-space `vertices` and `indices` (three per
// triangle). On a moving (dynamic) body a mesh cannot collide as a surface, so it is used as
// its convex hull there, as it is anywhere with `convex` set.
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    bool convex = false;

    /// Replaces the mesh; use this (not the vectors) once the collider is in the world.
    void set_mesh(std::vector<Vec3> new_vertices, std::vector<int> new_indices);

    WorldShape world_shape() const override;
    ShapeFields shape_fields() const override;
    static void describe(Type<MeshCollider>& t);

private:
    uint32_t revision_ = 0;
};

}  // namespace platform
