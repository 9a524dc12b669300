/*
 * Turns the sphere's local centre and radius into a world-space shape, and hands out the raw
 * fields separately.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeRegistry.h"

namespace platform {

WorldShape SphereCollider::world_shape() const {
    const SceneObject o = object();
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.centre = o.transform_point(center);
    s.rotation = o.rotation();
    const Vec3 sc = glm::abs(o.lossy_scale());
    // A radius that is not finite becomes 0, and a negative one loses its sign.
    const float r = std::isfinite(radius) ? std::fabs(radius) : 0.0f;
    // Radius 0.5 under scale (1, -3, 2) gives 0.5 × 3 = 1.5.
    s.radius = r * std::max({sc.x, sc.y, sc.z});
    return s;
}

ShapeFields SphereCollider::shape_fields() const {
    ShapeFields f;
    for (int i = 0; i < 3; ++i) f.values[i] = center[i];
    f.values[3] = radius;
    return f;
}

void SphereCollider::describe(Type<SphereCollider>& t) {
    t.inherit<Collider>()
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
}

MS_REGISTER_TYPE(SphereCollider);

}  // namespace platform
