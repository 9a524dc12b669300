#pragma once
// A sphere collider; the radius grows with the largest axis of the object's scale.
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;

    WorldShape world_shape() const override;
    ShapeFields shape_fields() const override;
    static void describe(Type<SphereCollider>& t);
};

}  // namespace platform
