#pragma once
// Rigidbody: makes its object (and the colliders on it and on its children that have no body of
// their own) move by physics. Dynamic bodies write their pose back to the object after each
// physics step; a kinematic body follows its object and pushes dynamic ones out of the way.
// Field changes take effect at the next physics step, or at once for the body's own calls.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"

namespace platform {

class Physics;
template <typename T>
class Type;
namespace physics_detail {
struct Unit;
class PhysicsBackend;
}  // namespace physics_detail

/// How add_force treats its vector, as in common engines.
enum class ForceMode {
    Force = 0,           // newtons, spread over the next physics step (mass matters)
    Impulse = 1,         // newton-seconds, at once (mass matters)
    VelocityChange = 2,  // metres per second, at once (mass ignored)
    Acceleration = 5,    // metres per second squared over the next step (mass ignored)
};

/// Bit flags of Rigidbody::constraints; axes are world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
/// True when the set holds every bit of flag (FreezePosition: all three axes frozen).
constexpr bool has_flag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// Scene files give constraints as a number or an array of flag names
/// (["FreezePositionY", "FreezeRotation"]).
template <>
struct FieldCodec<RigidbodyConstraints> {
    /// Reads the bits or the names; unknown bits or names: what is wrong (out untouched), else "".
    static std::string load(const Json& j, RigidbodyConstraints& out, LoadContext&);
    /// The constraints as their bits.
    static Value get(const RigidbodyConstraints& v) { return Value(static_cast<int>(v)); }
    /// Takes the bits as a number; false (v untouched) for unknown bits or anything else.
    static bool set(RigidbodyConstraints& v, const Value& in);
};

class Rigidbody : public Behaviour {
public:
    float mass = 1.0f;           // kilograms, above 0
    float drag = 0.0f;           // velocity loses drag × step fraction per step
    float angular_drag = 0.05f;  // the same for spin
    bool use_gravity = true;
    bool is_kinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool continuous = false;  // swept collision, for small fast bodies (projectiles)

    /// Metres per second; zero while the body is not in the world.
    Vec3 velocity() const;
    /// Sets the velocity (frozen axes stay 0); ignored for a kinematic body.
    void set_velocity(const Vec3& v);
    /// Radians per second about the world axes.
    Vec3 angular_velocity() const;
    void set_angular_velocity(const Vec3& radians_per_s);
    /// The velocity in the x-y plane, for bodies that move in a plane.
    Vec2 velocity_2d() const;
    /// Sets the x and y velocity; z is left as it is.
    void set_velocity_2d(const Vec2& v);

    /// Pushes the body through its centre of mass; nothing for a kinematic body.
    void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Turns the body (world axes).
    void add_torque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes at a world point, which also turns the body.
    void add_force_at_position(const Vec3& force, const Vec3& point,
                               ForceMode mode = ForceMode::Force);
    /// A blast at `centre`: strength × (1 − distance / radius) along the direction from the
    /// centre to the body's centre of mass, the centre taken upwards_modifier lower for the
    /// direction only. Nothing beyond the radius; radius 0 pushes with full strength anywhere.
    void add_explosion_force(float strength, const Vec3& centre, float radius,
                             float upwards_modifier = 0.0f, ForceMode mode = ForceMode::Force);

    /// Moves the object (and the body with it) to a world position / rotation.
    void move_position(const Vec3& p);
    void move_rotation(const Quat& q);
    /// World centre of mass (the object's position when the body has no collider).
    Vec3 world_center_of_mass() const;
    /// Velocity of the body at a world point, spin included.
    Vec3 point_velocity(const Vec3& world_point) const;
    /// Whether the simulation has put the body to rest (false while not in the simulation).
    bool is_sleeping() const;
    /// Wakes a resting body; a kinematic one, or one not in the simulation, is left alone.
    void wake_up();
    /// Stops the body and puts it to rest until something touches or wakes it (not kinematic).
    void sleep();

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    ~Rigidbody() override;

    static void describe(Type<Rigidbody>& t);

private:
    friend class physics_detail::PhysicsBackend;
    void leave();
    /// The body, brought up to date with the fields, or null when not in the world.
    physics_detail::Unit* ready() const;
    Physics* physics_ = nullptr;
    physics_detail::Unit* unit_ = nullptr;
    bool pending_ = false;
};

}  // namespace platform
