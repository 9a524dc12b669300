#include "platform/physics/MeshCollider.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

void MeshCollider::set_mesh(std::vector<Vec3> new_vertices, std::vector<int> new_indices) {
    vertices = std::move(new_vertices);
    indices = std::move(new_indices);
    ++revision_;
}

WorldShape MeshCollider::world_shape() const {
    const SceneObject o = object();
    WorldShape s;
    s.kind = ShapeKind::Mesh;
    s.centre = o.position();
    s.rotation = o.rotation();
    s.scale = o.lossy_scale();
    s.vertices = &vertices;
    s.indices = &indices;
    return s;
}

ShapeFields MeshCollider::shape_fields() const {
    ShapeFields f;
    // Sizes and (the low bits of) the data pointers catch a replaced mesh; set_mesh bumps the
    // revision for an edit in place. 24-bit whole numbers are exact in a float.
    f.values[0] = static_cast<float>(vertices.size());
    f.values[1] = static_cast<float>(indices.size());
    const auto pv = reinterpret_cast<uintptr_t>(vertices.data());
    const auto pi = reinterpret_cast<uintptr_t>(indices.data());
    f.values[2] = static_cast<float>(pv & 0xFFFFFF);
    f.values[3] = static_cast<float>(pi & 0xFFFFFF);
    f.extra = revision_ * 2u + (convex ? 1u : 0u);
    return f;
}

void MeshCollider::describe(Type<MeshCollider>& t) {
    t.inherit<Collider>()
        .field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices)
        .field("convex", &MeshCollider::convex);
}

MS_REGISTER_TYPE(MeshCollider);

}  // namespace platform
