#pragma once
// A box collider: `size` is the full size along the object's local axes, before scale.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    Vec3 center{0.0f};  // local offset of the box centre
    Vec3 size{1.0f};

    WorldShape world_shape() const override;
    ShapeFields shape_fields() const override;
    static void describe(Type<BoxCollider>& t);
};

}  // namespace platform
