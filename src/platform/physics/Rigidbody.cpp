/*
 * Forwards a rigid body's calls to the Bullet body that the physics backend holds for it. Enabling
 * stores the Physics service in physics_ and adds the body to the backend; disabling, destroying
 * and deleting go through leave(), which undoes both. The calls that read or push the body start
 * with ready(), which brings it up to date with the fields and gives null outside the simulation;
 * readers then return a fallback such as zero or the object's position, and writers do nothing.
 * The codec at the top turns constraint flags into checked bits.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform {

namespace {

struct FlagName {
    const char* name;
    RigidbodyConstraints flag;
};
// Some names stand for several bits, so entries overlap; load ORs them together and a repeated
// name changes nothing.
constexpr FlagName kFlagNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};
// 2 + 4 + 8 + 16 + 32 + 64 = 126. Bit 0 lies outside this mask, so the value 1 is refused.
constexpr int kAllFlags = static_cast<int>(RigidbodyConstraints::FreezeAll);

}  // namespace

std::string FieldCodec<RigidbodyConstraints>::load(const Json& j, RigidbodyConstraints& out,
                                                   LoadContext&) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        const int64_t v = j.get<int64_t>();
        if (v < 0 || (v & ~static_cast<int64_t>(kAllFlags)))
            return "constraint bits must be a combination of 2, 4, 8 (position x, y, z) and 16, "
                   "32, 64 (rotation x, y, z)";
        out = static_cast<RigidbodyConstraints>(v);
        return {};
    }
    if (!j.is_array())
        return std::string(
                   "expected constraint flags (a number or an array of names such as "
                   "\"FreezeRotation\"), got ") +
               json_kind(j);
    // Names collect here and reach out only once the whole array has passed. An empty array gives
    // None; ["FreezePositionY", "FreezeRotation"] gives 4 | 112 = 116.
    int bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        bool known = false;
        if (j[i].is_string())
            for (const FlagName& f : kFlagNames)
                if (j[i].get<std::string>() == f.name) {
                    bits |= static_cast<int>(f.flag);
                    known = true;
                }
        if (!known)
            return "[" + std::to_string(i) +
                   "]: expected a flag name (FreezePositionX..Z, "
                   "FreezeRotationX..Z, FreezePosition, FreezeRotation, FreezeAll)";
    }
    out = static_cast<RigidbodyConstraints>(bits);
    return {};
}

bool FieldCodec<RigidbodyConstraints>::set(RigidbodyConstraints& v, const Value& in) {
    const int* i = in.get_if<int>();
    if (!i || (*i & ~kAllFlags) || *i < 0) return false;
    v = static_cast<RigidbodyConstraints>(*i);
    return true;
}

void Rigidbody::describe(Type<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angular_drag", &Rigidbody::angular_drag)
        .field("use_gravity", &Rigidbody::use_gravity)
        .field("is_kinematic", &Rigidbody::is_kinematic)
        .field("constraints", &Rigidbody::constraints)
        .field("continuous", &Rigidbody::continuous);
}

Rigidbody::~Rigidbody() {
    leave();
}

void Rigidbody::on_enable() {
    physics_ = &world().service<Physics>();
    physics_detail::backend_of(*physics_).add_body(*this);
}

void Rigidbody::on_disable() {
    leave();
}

void Rigidbody::on_destroy() {
    leave();
}

// May run several times as a component is disabled, destroyed and deleted; clearing physics_ makes
// the later calls do nothing. The removal has to come first, because the backend is reached
// through that pointer.
void Rigidbody::leave() {
    if (physics_) physics_detail::backend_of(*physics_).remove_body(*this);
    physics_ = nullptr;
}

// Const readers come through here too, and the cast lets them bring the body up to date before
// they read it.
physics_detail::Unit* Rigidbody::ready() const {
    return physics_ ? physics_detail::backend_of(*physics_).ready(const_cast<Rigidbody&>(*this)) : nullptr;
}

Vec3 Rigidbody::velocity() const {
    auto* u = ready();
    return u ? physics_detail::gl(u->rigid()->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::set_velocity(const Vec3& v) {
    if (auto* u = ready()) physics_detail::backend_of(*physics_).set_velocity(*u, v);
}

Vec3 Rigidbody::angular_velocity() const {
    auto* u = ready();
    return u ? physics_detail::gl(u->rigid()->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::set_angular_velocity(const Vec3& w) {
    auto* u = ready();
    if (!u) return;
    // Bullet does not apply the angular factor to a spin that is set directly, so it is multiplied
    // in here; an axis with factor 0 gets no spin. A null from pushable leaves the spin as it was.
    if (btRigidBody* b = physics_detail::backend_of(*physics_).pushable(*u, platform::finite(w), "a spin"))
        b->setAngularVelocity(physics_detail::bt(w) * b->getAngularFactor());
}

Vec2 Rigidbody::velocity_2d() const {
    const Vec3 v = velocity();
    return {v.x, v.y};
}

void Rigidbody::set_velocity_2d(const Vec2& v) {
    if (auto* u = ready()) {
        const Vec3 now = physics_detail::gl(u->rigid()->getLinearVelocity());
        physics_detail::backend_of(*physics_).set_velocity(*u, Vec3(v.x, v.y, now.z));
    }
}

void Rigidbody::add_force(const Vec3& force, ForceMode mode) {
    if (auto* u = ready()) physics_detail::backend_of(*physics_).add_force(*u, force, mode);
}

void Rigidbody::add_torque(const Vec3& torque, ForceMode mode) {
    if (auto* u = ready()) physics_detail::backend_of(*physics_).add_torque(*u, torque, mode);
}

void Rigidbody::add_force_at_position(const Vec3& force, const Vec3& point, ForceMode mode) {
    if (auto* u = ready()) physics_detail::backend_of(*physics_).add_force_at(*u, force, point, mode);
}

void Rigidbody::add_explosion_force(float strength, const Vec3& centre, float radius,
                                    float upwards_modifier, ForceMode mode) {
    auto* u = ready();
    if (!u || u->fields.kinematic) return;
    if (!std::isfinite(strength) || !platform::finite(centre) || !std::isfinite(radius) ||
        !std::isfinite(upwards_modifier)) {
        log_warning("Rigidbody on '", object().path(),
                    "': an explosion with values that are not numbers; ignored");
        return;
    }
    const Vec3 com = world_center_of_mass();
    const float distance = glm::length(com - centre);
    // A negative radius counts as its absolute value. With strength 50, radius 10 and distance 4
    // the magnitude is 50 × (1 − 0.4) = 30, and it reaches 0 at the radius itself.
    const float r = std::fabs(radius);
    if (r > 0.0f && distance > r) return;
    const float magnitude = r > 0.0f ? strength * (1.0f - distance / r) : strength;
    // The upward modifier moves the centre down for the direction only.
    Vec3 dir = com - (centre - Vec3(0.0f, upwards_modifier, 0.0f));
    const float len = glm::length(dir);
    // With the body 3 along x from the centre and a modifier of 4, dir is (3, 4, 0) / 5 = (0.6,
    // 0.8, 0). A body at the lowered centre has no direction to normalise and is pushed straight
    // up.
    dir = len > 1e-6f ? dir / len : kVec3Up;
    physics_detail::backend_of(*physics_).add_force(*u, dir * magnitude, mode);
}

void Rigidbody::move_position(const Vec3& p) {
    object().set_position(p);
    // Called for its effect, not its result: the body is brought up to date now instead of at the
    // next step.
    ready();
}

void Rigidbody::move_rotation(const Quat& q) {
    object().set_rotation(q);
    ready();
}

Vec3 Rigidbody::world_center_of_mass() const {
    auto* u = ready();
    return u ? physics_detail::gl(u->rigid()->getCenterOfMassPosition()) : object().position();
}

Vec3 Rigidbody::point_velocity(const Vec3& world_point) const {
    auto* u = ready();
    if (!u) return Vec3(0.0f);
    const btRigidBody* b = u->rigid();
    // Bullet wants the offset from the centre of mass in world axes, and adds spin × offset to the
    // linear velocity. A spin of (0, 0, 2) at offset (3, 0, 0) adds (0, 6, 0).
    return physics_detail::gl(
        b->getVelocityInLocalPoint(physics_detail::bt(world_point) - b->getCenterOfMassPosition()));
}

bool Rigidbody::is_sleeping() const {
    auto* u = ready();
    return u && u->rigid()->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wake_up() {
    if (auto* u = ready(); u && !u->fields.kinematic) u->rigid()->activate(true);
}

void Rigidbody::sleep() {
    auto* u = ready();
    if (!u || u->fields.kinematic) return;
    // Both velocities are cleared so that the old motion does not resume when the body wakes.
    u->rigid()->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    u->rigid()->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    u->rigid()->setActivationState(ISLAND_SLEEPING);
}

MS_REGISTER_TYPE(Rigidbody);

}  // namespace platform
