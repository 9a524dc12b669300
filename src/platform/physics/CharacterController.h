#pragma once
// CharacterController: an upright capsule moved by code, not by forces. move() slides it along
// what it hits (stepping over ledges up to step_offset, standing on slopes up to slope_limit);
// simple_move() adds gravity and takes a horizontal speed. It blocks dynamic bodies and sets off
// triggers, but takes no pushes itself.
#include "platform/physics/Collider.h"

namespace platform {

/// Where the last move touched something.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
/// True when the set shares any bit with flag (Sides | Below: either side touched).
constexpr bool has_flag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class CharacterController : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;        // full height, caps included
    float slope_limit = 45.0f;  // degrees; steeper ground is a wall
    float step_offset = 0.3f;   // ledges up to this height are stepped onto
    float skin_width = 0.08f;   // gap kept to what the capsule touches

    /// Moves by `speed` units per second horizontally (its y is ignored) plus gravity over the
    /// frame; returns is_grounded().
    bool simple_move(const Vec3& speed);
    /// Moves by `motion` (world units, this frame) and slides along what it hits.
    CollisionFlags move(const Vec3& motion);
    /// True when the last move ended standing on walkable ground.
    bool is_grounded() const { return grounded_; }
    /// Where the last move touched something (None before the first move).
    CollisionFlags collision_flags() const { return flags_; }
    /// Actual movement of the last move divided by the frame time.
    Vec3 velocity() const { return velocity_; }

    WorldShape world_shape() const override;
    ShapeFields shape_fields() const override;
    static void describe(Type<CharacterController>& t);

private:
    friend class physics_detail::PhysicsBackend;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0.0f};
    Vec3 fall_velocity_{0.0f};  // gravity gathered by simple_move while airborne
};

}  // namespace platform
