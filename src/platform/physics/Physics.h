#pragma once
// The physics service (Bullet underneath): one per world, created on first use by
// world.service<Physics>() or by the first collider or body that becomes active. It steps the
// simulation once per fixed step with exactly that step (so time scale 0 freezes it), writes
// dynamic bodies back to their objects, turns contacts into enter / stay / exit hooks after the
// step, and answers overlap, ray and line queries against the objects as they stand now.
// docs/physics.md has the whole contract and the scene-file fields.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class Physics;
namespace physics_detail {
class PhysicsBackend;
/// The Bullet side of a physics service. Defined in PhysicsBackend.h, which includes Bullet and
/// so reaches the physics module alone (and its tests): anywhere else a call does not link.
inline PhysicsBackend& backend_of(Physics& physics);
}

/// Whether a query reports trigger colliders.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

class Physics : public Service {
public:
    /// Every layer but 2 ("Ignore Raycast"): what rays and lines test when no mask is given.
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr size_t kUnlimited = std::numeric_limits<size_t>::max();
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The world's physics (world.service<Physics>() makes it): empty, default gravity.
    explicit Physics(World& world);
    /// Frees the simulation (the world has destroyed its objects by then).
    ~Physics() override;

    /// The gravity bodies fall with.
    Vec3 gravity() const;
    /// Gravity for every body with use_gravity (default (0, −9.81, 0)); wakes sleeping bodies.
    void set_gravity(const Vec3& g);
    /// Whether queries report triggers when they do not say (default true).
    bool queries_hit_triggers() const;
    /// Sets that default for the queries that come after.
    void set_queries_hit_triggers(bool hit);

    /// Colliders touching the sphere on the mask's layers, in creation order, at most max_results.
    /// The pointers stay valid until the end of the frame (destroys wait for it); to keep a
    /// collider longer, keep a Handle<Collider> or its object.
    std::vector<Collider*> overlap_sphere(const Vec3& centre, float radius,
                                          uint32_t mask = Layers::kAll,
                                          size_t max_results = kUnlimited,
                                          QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Colliders touching the axis-aligned box (centre, half sizes), in creation order; the
    /// pointers live as long as overlap_sphere's.
    std::vector<Collider*> overlap_box(const Vec3& centre, const Vec3& half_extents,
                                       uint32_t mask = Layers::kAll,
                                       size_t max_results = kUnlimited,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// The nearest hit along the ray within max_distance (infinity: no limit); false if none.
    /// A shape the origin is inside is not seen. Both ends are good to 1 cm: a surface that near
    /// either end counts, at a distance kept within 0..max_distance.
    bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, uint32_t mask,
                 RaycastHit& hit, QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// The same with the argument order of the common call (mask: every layer but 2).
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                 float max_distance = kInfinity, uint32_t mask = kDefaultRaycastLayers);
    /// The nearest hit on the segment from start to end; false if none.
    bool linecast(const Vec3& start, const Vec3& end, uint32_t mask, RaycastHit& hit,
                  QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// The same with the mask last (default: every layer but 2).
    bool linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                  uint32_t mask = kDefaultRaycastLayers);

    /// The two colliders pass through each other (no push, no contact hooks) until undone or one
    /// of them leaves the world. Both must be in the world (active and enabled).
    void ignore_collision(Collider* a, Collider* b, bool ignore = true);
    /// Whether ignore_collision(a, b) is in force.
    bool is_ignoring_collision(const Collider* a, const Collider* b) const;

    /// Brings every collider to its object's current pose now. Queries already do this for
    /// anything moved since the last step; this is for code that moves long-resting level
    /// geometry between two queries of the same frame.
    void sync_transforms();

    /// Bodies and colliders in the simulation (tests, diagnostics).
    size_t body_count() const;
    size_t collider_count() const;
    /// Physics steps run so far.
    int64_t step_count() const;

private:
    // Engine internal: the world's phase hooks, and the backend for the physics components.
    int order() const override { return -100; }  // physics first among the fixed-step services
    void on_frame_begin() override;
    void on_fixed_step(float dt_s) override;
    friend physics_detail::PhysicsBackend& physics_detail::backend_of(Physics& physics);

    std::unique_ptr<physics_detail::PhysicsBackend> backend_;
};

/// The physics service of the current world.
Physics& physics();

}  // namespace platform
