/*
 * Builds a box's world shape from its local centre and size and its object's pose and scale, and
 * exposes the same fields raw for shape matching and by name for the type registry.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"

namespace platform {

namespace {
float finite_abs(float v) {
    return std::isfinite(v) ? std::fabs(v) : 0.0f;
}
}  // namespace

WorldShape BoxCollider::world_shape() const {
    const SceneObject o = object();
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.centre = o.transform_point(center);
    s.rotation = o.rotation();
    const Vec3 sc = o.lossy_scale();
    // A mirrored scale still gives a positive size: size 2 at scale -3 gives 3. A product that is
    // not finite becomes 0.
    for (int i = 0; i < 3; ++i) s.half_extents[i] = finite_abs(size[i] * sc[i]) * 0.5f;
    return s;
}

ShapeFields BoxCollider::shape_fields() const {
    ShapeFields f;
    for (int i = 0; i < 3; ++i) f.values[i] = center[i], f.values[3 + i] = size[i];
    return f;
}

void BoxCollider::describe(Type<BoxCollider>& t) {
    t.inherit<Collider>().field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

MS_REGISTER_TYPE(BoxCollider);

}  // namespace platform
