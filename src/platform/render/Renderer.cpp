/*
 * Converts render shapes to and from their names, and ties a Renderer to its material, mesh and
 * the Render service. Loading and setting a shape share one name lookup, which leaves the target
 * untouched on failure.
 */
#include "platform/render/Renderer.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace platform {

namespace {

// Indexed by the enum's value, so the order must match RenderShape. A new shape also needs the
// bound 6 raised here and in the checks below, and the error text extended.
constexpr const char* kShapeNames[] = {"box", "sphere", "capsule", "cylinder", "plane", "mesh"};

// Matches exactly, case included: "Box" is unknown.
bool shape_by_name(std::string_view name, RenderShape& out) {
    for (int i = 0; i < 6; ++i)
        if (name == kShapeNames[i]) {
            out = static_cast<RenderShape>(i);
            return true;
        }
    return false;
}

}  // namespace

const char* render_shape_name(RenderShape s) {
    const int i = static_cast<int>(s);
    return i >= 0 && i < 6 ? kShapeNames[i] : "?";
}

std::string FieldCodec<RenderShape>::load(const Json& j, RenderShape& out, LoadContext&) {
    if (!j.is_string()) return std::string("expected a shape name, got ") + json_kind(j);
    if (!shape_by_name(j.get<std::string>(), out))
        return "unknown shape '" + j.get<std::string>() +
               "' (expected box, sphere, capsule, cylinder, plane or mesh)";
    return {};
}

bool FieldCodec<RenderShape>::set(RenderShape& v, const Value& in) {
    if (const std::string* s = in.get_if<std::string>()) return shape_by_name(*s, v);
    // The range check comes before the cast, so 5 becomes Mesh while 6 and -1 are refused.
    if (const int* i = in.get_if<int>(); i && *i >= 0 && *i < 6)
        return v = static_cast<RenderShape>(*i), true;
    return false;
}

MS_REGISTER_TYPE(Renderer);

void Renderer::describe(Type<Renderer>& t) {
    t.field("shape", &Renderer::shape)
        .field("size", &Renderer::size)
        .field("center", &Renderer::center)
        .field("vertices", &Renderer::vertices)
        .field("indices", &Renderer::indices)
        .field("shared_material", &Renderer::shared_material)
        .field("material", &Renderer::own_material);
}

// With a shared material set, changes made through this reference show on every renderer using
// that material. The handle is resolved on each call, so own_material takes over once it no longer
// resolves.
MaterialProperties& Renderer::material() {
    if (Material* m = shared_material.get()) return m->properties;
    return own_material;
}

const MaterialProperties& Renderer::material() const {
    if (const Material* m = shared_material.get()) return m->properties;
    return own_material;
}

void Renderer::set_mesh(std::vector<Vec3> new_vertices, std::vector<int> new_indices) {
    vertices = std::move(new_vertices);
    indices = std::move(new_indices);
    // Tells readers that compare mesh_revision to rebuild; writing to the vectors directly leaves
    // the number unchanged.
    ++mesh_revision_;
}

void Renderer::on_enable() { world().service<Render>().add(this); }
void Renderer::on_disable() { world().service<Render>().remove(this); }

}  // namespace platform
