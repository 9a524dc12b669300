#pragma once
// Collider: the base of every physics shape component. A collider on an object without a
// Rigidbody (on itself or an ancestor) is static level geometry that still follows its object
// when code moves it; with a body it moves with the body. Its layer is its object's layer.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ShapeSource.h"
#include "platform/physics/ColliderShape.h"

namespace platform {

class Physics;
class Rigidbody;
template <typename T>
class Type;
namespace physics_detail {
struct ColliderEntry;
class PhysicsBackend;
}  // namespace physics_detail

/// The raw field values a collider's shape is built from; a change of any rebuilds the shape.
struct ShapeFields {
    float values[9] = {};
    uint32_t extra = 0;
};

class Collider : public Behaviour, public ShapeSource {
public:
    /// Takes the next creation order; the collider joins the physics when it is enabled.
    Collider();
    ~Collider() override;

    /// Touching is reported as trigger enter/stay/exit and nothing is pushed.
    bool is_trigger = false;

    /// World-space box around the collider as its object stands now.
    Bounds bounds() const;
    /// The point of the collider nearest to `point` (the point itself when inside).
    Vec3 closest_point(const Vec3& point) const;
    /// The body this collider moves with (on its object or the nearest ancestor), or null.
    Rigidbody* attached_rigidbody() const;
    /// Order of creation; queries return colliders sorted by it.
    uint32_t creation_order() const { return order_; }
    /// The shape in world space, from the fields and the object's current pose and scale.
    virtual WorldShape world_shape() const = 0;
    void append_world_triangles(std::vector<Vec3>& out) const override;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // Engine internal.
    /// The shape's own fields, for the backend to build or match its Bullet shape.
    virtual ShapeFields shape_fields() const = 0;
    /// The backend's record of this collider; null while it is not in the simulation.
    physics_detail::ColliderEntry* physics_entry() const { return entry_; }

    static void describe(Type<Collider>& t);

private:
    friend class physics_detail::PhysicsBackend;
    void leave();
    uint32_t order_ = 0;
    Physics* physics_ = nullptr;
    physics_detail::ColliderEntry* entry_ = nullptr;
};

/// The collider component behind a contact's other side, or null (destroyed).
Collider* contact_collider(const Contact& c);
/// The body behind a contact's other side, or null (static, or destroyed).
Rigidbody* contact_rigidbody(const Contact& c);

}  // namespace platform
