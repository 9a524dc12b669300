#pragma once
// The navigation service: builds the navmesh of the scene from the shapes marked with
// NavMeshSource (at first use after a scene load, or on rebuild()), moves the NavMeshAgents with
// a crowd each frame, and answers queries (nearest point on the mesh, paths). Game code sees only
// platform types; Recast and Detour stay inside the .cpp files. See docs/navigation.md.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"

namespace platform {

/// What became of the scene's baked navmesh (the file beside the scene file) at the first build
/// after its load.
enum class NavBaked {
    NotAsked,  // a later build of the same load, a cache hit, or a scene not loaded from a file
    Used,      // its key matched: no Recast build
    Missing,   // no file: built at load
    Stale,     // made from other shapes or settings: built at load
    Damaged,   // unreadable: built at load
};

/// What the last build made.
struct NavBuildInfo {
    int builds = 0;           // builds this service ran, cache hits included
    bool from_cache = false;  // the last one reused a mesh built before
    bool has_mesh = false;
    int tiles = 0;
    int polygons = 0;
    int triangles = 0;       // input triangles, walkable and obstacle
    float cell_size = 0.0f;  // as used (raised for big levels)
    float cell_height = 0.0f;
    double build_ms = 0.0;  // Recast time of the mesh (of its first build when cached)
    NavBaked baked = NavBaked::NotAsked;
};

class Navigation : public Service {
public:
    /// Area mask bit of walkable polygons (the only area the build makes).
    static constexpr int kWalkableMask = 1;
    static constexpr int kAllAreas = -1;

    /// The world's navigation (world.service<Navigation>()): no mesh until one is needed.
    explicit Navigation(World& world);
    ~Navigation() override;

    void on_update(float dt_s) override;
    /// A loaded scene with marked shapes gets its mesh now, inside the load, rather than on the
    /// first frame an agent needs it.
    void on_scene_loaded() override;

    /// Rebuilds the navmesh now from the active marked shapes (reusing a cached mesh when they and
    /// the settings are unchanged). Agents are placed on the new mesh at the next frame.
    void rebuild();
    /// A mesh with at least one polygon exists for the current scene (building it when due).
    bool has_mesh();
    /// Nearest point of the mesh within max_distance (units, straight line) of p, on polygons of
    /// area_mask (bit 0 = walkable). False and `out` untouched when there is none.
    bool sample_position(const Vec3& p, float max_distance, int area_mask, Vec3& out);
    /// Path from the mesh point nearest `from` to the one nearest `to` (each within 2 units
    /// sideways); `corners` gets its corners, start and end included. Invalid (and no corners)
    /// when either end is off the mesh; Partial when `to` cannot be reached.
    NavPathStatus calculate_path(const Vec3& from, const Vec3& to, int area_mask,
                                 std::vector<Vec3>& corners);

    /// Settings of the current scene: its "navmesh" section, or the defaults.
    const NavMeshSettings& settings();
    /// Replaces the settings until the next scene load; the mesh is rebuilt at next use.
    void set_settings(const NavMeshSettings& settings);
    /// What the last build did (counts, sizes, time, cache and baked-file use); zeros before one.
    const NavBuildInfo& build_info() const;
    /// Forgets every cached mesh (process-wide).
    static void clear_cache();
    /// The baked navmesh file of the current scene ("X.scene.json" -> "X.navmesh" beside it);
    /// empty before a scene was loaded from a file.
    std::filesystem::path baked_file() const;
    /// Writes the current mesh (building it when due) to baked_file(), for the scene tools.
    /// False with `error` when there is no mesh or the file cannot be written.
    bool write_baked(std::string& error);

    // Engine internal, for NavMeshAgent.
    /// An agent joins when it becomes active (not yet on the mesh: prepare() puts it there) and
    /// leaves, losing its destination, when it stops being active.
    void add_agent(NavMeshAgent& agent);
    void remove_agent(NavMeshAgent& agent);
    /// Builds the mesh when due and puts the agent on it; false when it is not on the mesh.
    bool prepare(NavMeshAgent& agent);
    /// The calls below back NavMeshAgent's of the same names (contracts there). This one snaps the
    /// agent's destination to the mesh and plans; false when the agent or the point is off it.
    bool request_destination(NavMeshAgent& agent);
    void apply_stopped(NavMeshAgent& agent);
    void clear_target(NavMeshAgent& agent);
    bool warp(NavMeshAgent& agent, const Vec3& position);
    bool agent_path_pending(const NavMeshAgent& agent) const;
    NavPathStatus agent_path_status(const NavMeshAgent& agent) const;
    float agent_remaining_distance(const NavMeshAgent& agent) const;
    std::vector<Vec3> agent_corners(const NavMeshAgent& agent) const;
    Vec3 agent_velocity(const NavMeshAgent& agent, bool desired) const;
    /// Settings given to the scene by its "navmesh" section during a load (engine use).
    void set_scene_section(const NavMeshSettings& settings, int for_load);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
