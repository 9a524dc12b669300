/*
 * Ties a collider's life to the physics backend: enabling adds it, while disabling, destroying or
 * deleting it takes it out through leave(). The geometric queries build a fresh world shape on
 * each call, so they work without a backend entry.
 */
#include "platform/physics/Collider.h"

#include "platform/core/ObjectData.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
uint32_t g_next_order = 1;
}

Collider::Collider() : order_(g_next_order++) {}

// The derived part is already gone here, so a removal that starts from this call must not use the
// shape virtuals.
Collider::~Collider() {
    leave();
}

void Collider::describe(Type<Collider>& t) {
    t.field("is_trigger", &Collider::is_trigger);
}

Bounds Collider::bounds() const {
    return shape_bounds(world_shape());
}

Vec3 Collider::closest_point(const Vec3& point) const {
    return shape_closest_point(world_shape(), point);
}

void Collider::append_world_triangles(std::vector<Vec3>& out) const {
    shape_triangles(world_shape(), out);
}

Rigidbody* Collider::attached_rigidbody() const {
    // Once placed, the backend's own record decides; the walk below goes from the object itself up
    // through its parents and takes the first active, enabled body.
    if (entry_ && entry_->unit) return physics_detail::PhysicsBackend::body_of(*entry_);
    // Not placed yet (it joins at the next step or query): the body it will join.
    for (SceneObject o = object(); o; o = o.parent())
        for (Component* c : o.components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && rb->is_active_and_enabled())
                return rb;
    return nullptr;
}

void Collider::on_enable() {
    // Kept so that leave() can reach the same service without asking the world again.
    physics_ = &world().service<Physics>();
    physics_detail::backend_of(*physics_).add_collider(*this);
}

void Collider::on_disable() {
    leave();
}

void Collider::on_destroy() {
    leave();
}

void Collider::leave() {
    if (physics_) physics_detail::backend_of(*physics_).remove_collider(*this);
    // Clearing the pointer makes a repeated leave() do nothing, as when on_disable, on_destroy and
    // the destructor follow one another.
    physics_ = nullptr;
}

Collider* contact_collider(const Contact& c) {
    return dynamic_cast<Collider*>(c.other_collider);
}

Rigidbody* contact_rigidbody(const Contact& c) {
    return dynamic_cast<Rigidbody*>(c.other_body);
}

MS_REGISTER_TYPE(Collider);

}  // namespace platform
