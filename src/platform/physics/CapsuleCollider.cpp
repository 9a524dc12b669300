/*
 * Works out a capsule's world shape from its fields and its object's pose and scale. The sizing is
 * a free function, so that an upright capsule can share it with the collider that turns with its
 * object.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeRegistry.h"

namespace platform {

WorldShape capsule_world_shape(SceneObject o, const Vec3& center, float radius, float height,
                               int direction, bool upright) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.centre = o.transform_point(center);
    s.rotation = upright ? quat_identity() : o.rotation();
    // A direction outside 0..2 falls back to y, which keeps the indexing below in range.
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    s.axis = axis;
    const Vec3 sc = glm::abs(o.lossy_scale());
    // The two cross axes: for axis 1 these are 2 and 0.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    const float r = std::isfinite(radius) ? std::fabs(radius) : 0.0f;
    const float h = std::isfinite(height) ? std::fabs(height) : 0.0f;
    s.radius = r * std::max(sc[a], sc[b]);
    // Half the height less one cap: height 2 and radius 0.5 at scale 1 leave 0.5. A height below
    // twice the radius clamps to 0, which is a sphere.
    s.half_segment = std::max(0.0f, h * sc[axis] * 0.5f - s.radius);
    return s;
}

WorldShape CapsuleCollider::world_shape() const {
    return capsule_world_shape(object(), center, radius, height, direction, false);
}

ShapeFields CapsuleCollider::shape_fields() const {
    ShapeFields f;
    for (int i = 0; i < 3; ++i) f.values[i] = center[i];
    f.values[3] = radius;
    f.values[4] = height;
    f.extra = static_cast<uint32_t>(direction);
    return f;
}

void CapsuleCollider::describe(Type<CapsuleCollider>& t) {
    t.inherit<Collider>()
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

MS_REGISTER_TYPE(CapsuleCollider);

}  // namespace platform
