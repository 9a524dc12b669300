#pragma once
// A navigation agent: walks its object over the navmesh to a destination, steered with the
// other agents by the crowd of the Navigation service each frame (after every on_update). It
// writes its crowd position back to the object (y follows the mesh surface), and follows the
// object when code moves it.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <typename T>
class Type;
class Navigation;

enum class NavPathStatus {
    Complete,  // the path reaches the destination
    Partial,   // the destination cannot be reached; the path ends as near as the mesh allows
    Invalid,   // no path (no destination, or the agent is not on the mesh)
};

class NavMeshAgent : public Behaviour {
public:
    // Scene-set; changes are picked up at the next frame.
    float speed = 3.5f;              // units per second, top speed
    float angular_speed = 120.0f;    // degrees per second the object turns to face its motion
    float acceleration = 8.0f;       // units per second², also used to brake
    float stopping_distance = 0.0f;  // units from the destination where the agent stops
    float radius = 0.5f;             // units, for avoidance between agents
    float height = 2.0f;             // units
    bool auto_braking = true;        // slow down before the destination (else stop at full speed)
    bool update_rotation = true;     // turn the object to face its motion
    int avoidance_quality = 3;       // 0 none (agents pass through each other) .. 4 high

    /// Sets the destination; the path is planned over the next frames. False (and nothing set)
    /// when the agent is not on the navmesh or no mesh is near the point.
    bool set_destination(Vec3 target);
    /// The destination as asked for (the path ends at its nearest mesh point).
    Vec3 destination() const { return destination_; }
    /// Stops moving along the path (brakes with `acceleration`); the path is kept.
    void stop() { set_stopped(true); }
    /// Moves on along the path after stop().
    void resume() { set_stopped(false); }
    void set_stopped(bool stopped);
    bool is_stopped() const { return stopped_; }
    /// Forgets the destination and brakes.
    void reset_path();
    /// Moves the agent (and its object) to the nearest mesh point at once; false when none is
    /// near. Moving the object by code does the same at the next frame.
    bool warp(Vec3 position);

    /// A destination is set and the agent is on the mesh.
    bool has_path() const;
    /// The path is still being planned (remaining_distance() is unknown then).
    bool path_pending() const;
    NavPathStatus path_status() const;
    /// Length of the path left, along its corners; 0 without a path, infinity while pending.
    float remaining_distance() const;
    /// Corners of the path left, from the agent's position to the end of the path.
    std::vector<Vec3> path_corners() const;
    /// Current velocity, units per second.
    Vec3 velocity() const;
    /// The velocity the agent steers for (before avoidance and acceleration).
    Vec3 desired_velocity() const;
    /// The agent stands on the navmesh (checks now; builds the mesh when due).
    bool is_on_navmesh() const;

    void on_enable() override;
    void on_disable() override;

    static void describe(Type<NavMeshAgent>& t);

private:
    friend class Navigation;
    Navigation& nav() const;

    Vec3 destination_{0.0f};
    bool has_destination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
    bool braking_straight_ = false;  // auto_braking off: last stretch at full speed
    Vec3 straight_target_{0.0f};
    Vec3 path_end_{0.0f};  // where the last path ended (short of an unreachable destination)
    bool final_approach_ = false;  // near the end: no avoidance, which keeps off mesh edges
    bool partial_ = false;         // the last path did not reach the destination

    // Where the service keeps the agent.
    bool joined_ = false;
    int crowd_index_ = -1;
    uint32_t target_ref_ = 0;  // polygon of the destination's mesh point, this mesh only
    Vec3 target_point_{0.0f};
    Vec3 written_position_{0.0f};  // what the crowd last wrote to the object
    // Placement attempts that failed: retried when the object moves or the mesh changes.
    bool off_mesh_warned_ = false;
    int tried_generation_ = -1;
    Vec3 tried_position_{std::numeric_limits<float>::quiet_NaN()};
    // Parameters as last given to the crowd.
    std::array<float, 6> pushed_ = {-1, -1, -1, -1, -1, -1};
};

}  // namespace platform
