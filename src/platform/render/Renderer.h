#pragma once
// Renderer: draws its object as a simple shape or a mesh, with a material. The shape fills a box
// of `size` (before the object's scale) centred at `center`: a box, a sphere (an ellipsoid when
// the sizes differ), a capsule (diameter size.x, full height size.y, caps included), a cylinder,
// a plane (size.x by size.z, facing up) or the mesh of `vertices` / `indices`. The material is
// the shared one named by `shared_material`, else the renderer's own `material`. Disabling the
// behaviour hides the drawing only.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialProperties.h"

namespace platform {

template <typename T>
class Type;

enum class RenderShape { Box, Sphere, Capsule, Cylinder, Plane, Mesh };

/// "box", "sphere", "capsule", "cylinder", "plane", "mesh".
const char* render_shape_name(RenderShape s);

class Renderer : public Behaviour {
public:
    RenderShape shape = RenderShape::Box;
    Vec3 size{1.0f};
    Vec3 center{0.0f};
    std::vector<Vec3> vertices;  // mesh: object-space points
    std::vector<int> indices;    // mesh: three per triangle
    Handle<Material> shared_material;
    MaterialProperties own_material;

    /// The properties drawn: the shared material's when one is set, else the renderer's own.
    MaterialProperties& material();
    const MaterialProperties& material() const;
    /// Replaces the mesh (use this, not the vectors, once the renderer is shown).
    void set_mesh(std::vector<Vec3> new_vertices, std::vector<int> new_indices);
    /// Changes whenever set_mesh is called.
    uint32_t mesh_revision() const { return mesh_revision_; }

    void on_enable() override;
    void on_disable() override;

    static void describe(Type<Renderer>& t);

private:
    uint32_t mesh_revision_ = 0;
};

template <>
struct FieldCodec<RenderShape> {
    /// Reads a shape name (box, sphere, capsule, cylinder, plane, mesh); "" or what is wrong.
    static std::string load(const Json& j, RenderShape& out, LoadContext& ctx);
    /// The shape as its name.
    static Value get(const RenderShape& v) { return Value(render_shape_name(v)); }
    /// Takes a name or a number 0..5; false (v untouched) for anything else.
    static bool set(RenderShape& v, const Value& in);
};

}  // namespace platform
