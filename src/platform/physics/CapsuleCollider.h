#pragma once
// A capsule collider along a local axis (`direction` 0 x, 1 y, 2 z); `height` is the full
// length, caps included.
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    WorldShape world_shape() const override;
    ShapeFields shape_fields() const override;
    static void describe(Type<CapsuleCollider>& t);
};

/// Capsule sizes after scale: the radius follows the larger of the two cross axes.
WorldShape capsule_world_shape(SceneObject o, const Vec3& center, float radius, float height,
                               int direction, bool upright);

}  // namespace platform
