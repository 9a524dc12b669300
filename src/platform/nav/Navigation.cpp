/*
 * Turns the marked shapes of a scene into a Detour navmesh, answers point and path queries on it,
 * and walks agents over it with a Detour crowd. Building is lazy: queries and updates go through
 * ensure_mesh(), which adopts the settings of the latest scene load and builds only when they are
 * dirty. A build takes its mesh from the cache, the baked file or the builder, in that order. Each
 * update places or refreshes agents, steps the crowd, then copies the results back to the objects.
 * A build also frees the old crowd, so agents are placed again when they see a new generation
 * number.
 */
#include "platform/nav/Navigation.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/ShapeSource.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

namespace platform {

namespace {

// Search nodes available to one query. A path search that runs out of them ends at the closest
// polygon it reached, which plan() reports as Partial.
constexpr int kQueryNodes = 8192;
// Size of the stack array plan() fills. A longer path is cut to its first polygons, so its last
// one is not the goal and the result is Partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// place() doubles the capacity when addAgent() finds no free slot, so this is a starting size and
// not a limit.
constexpr int kFirstCrowdCapacity = 64;
constexpr float kArriveEpsilon = 0.05f;  // units: "at the destination" with stopping_distance 0
constexpr float kMoveTolerance = 1e-3f;  // units: the object moved by code, not by the crowd
// sample_position() cuts larger distances to this. It lets a caller pass infinity, which nearest()
// would reject as a box that is not finite.
constexpr float kMaxQueryDistance = 1e7f;
// Half width of the box that calculate_path() searches around each end point. The box reaches at
// least as far up and down, or the agent height if that is more.
constexpr float kPathSnapSideways = 2.0f;
// Growing boxes to find the destination's mesh point, near first, so on a level with floors
// above each other the floor nearest the point wins.
constexpr float kDestinationSearch[] = {1.0f, 4.0f, 16.0f, 64.0f, 256.0f};

Vec3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}

// Nearest polygon point measured from `p` (Detour's findNearestPoly measures from the centre
// of the box, which nearest() moves when it clips the box to the mesh).
class NearestQuery : public dtPolyQuery {
public:
    // Keeps a reference and a pointer, not copies, so the query and the three floats at p must
    // outlive this object.
    NearestQuery(const dtNavMeshQuery& query, const float* p) : query_(query), p_(p) {}
    // Detour may call this several times for one query, a batch of polygons at a time. The best
    // result therefore lives in the members and carries over from batch to batch.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float c[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], p_, c, nullptr))) continue;
            const float d = dtVdistSqr(p_, c);
            // Strictly less, so of two polygons at the same distance (a shared edge, for example)
            // the first one seen is kept.
            if (d < best_distance_sq) {
                best_distance_sq = d;
                best_ref = refs[i];
                dtVcopy(best, c);
            }
        }
    }
    float best_distance_sq = FLT_MAX;
    // 0 is Detour's null reference; nearest() reads it as "no polygon found".
    dtPolyRef best_ref = 0;
    float best[3] = {0, 0, 0};

private:
    const dtNavMeshQuery& query_;
    const float* p_;
};

// Scene files may carry {"navmesh": {...}}; it applies to the scene being loaded.
[[maybe_unused]] const bool kSectionRegistered = [] {
    SceneBuilder::sections()["navmesh"] = [](World& world, const Json& j,
                                             bool apply) -> std::string {
        NavMeshSettings s;
        std::string err = NavMeshSettings::from_json(j, s);
        // With apply false the section is only checked: errors are returned, but the world is left
        // alone.
        if (!err.empty() || !apply) return err;
        // Called just before the manager counts the load, so this is for the next count.
        auto* scenes = world.find_service<SceneManager>();
        // If 3 loads are complete, the section is stored for load 4. adopt_scene_settings() uses
        // it when the count reads 4, so a section cannot leak into a later scene.
        world.service<Navigation>().set_scene_section(s,
                                                      (scenes ? scenes->loads_completed() : 0) + 1);
        return {};
    };
    // The value only gives the static initialiser something to store; registering the section
    // handler is the point of running it.
    return true;
}();

}  // namespace

// Owns the Detour objects and the state around them. The mesh, query and crowd are raw pointers
// that are made in build() and freed together in release(); the query and the crowd both point
// into the mesh.
struct Navigation::Impl {
    // Polygons that carry none of the walkable flags are passed over by every search that uses
    // this filter.
    explicit Impl(World& w) : world(w) { walk_filter.setIncludeFlags(kWalkableMask); }
    ~Impl() { release(); }

    World& world;
    NavMeshSettings settings;
    // The load count that `settings` belongs to. At 0, settings given before the first load stay
    // in force until a load completes.
    int settings_load = 0;
    NavMeshSettings section;
    // No load count is negative, so -1 means no section is waiting.
    int section_load = -1;
    // Starts true so the first ensure_mesh() builds. Changed settings set it again; shapes that
    // move do not, which is what Navigation::rebuild() is for.
    bool dirty = true;
    // Goes up with each build. An agent remembers the generation it last tried to join, so sync()
    // can tell that there is a new mesh to try.
    int generation = 0;
    int baked_load = -1;  // the load whose first build looked at the baked file
    uint64_t key = 0;     // of `data`

    // Kept beside the Detour mesh because nearest() and place() need its grid and write_baked()
    // saves it. Shared with the cache, hence const.
    std::shared_ptr<const NavMeshData> data;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int crowd_capacity = 0;
    // The largest agent radius the crowd was set up for. An agent with a larger one needs a new
    // crowd, see remake_crowd().
    float crowd_radius = 0.0f;
    dtQueryFilter walk_filter;

    std::vector<Handle<NavMeshAgent>> agents;
    NavBuildInfo info;

    int loads() const {
        auto* scenes = world.find_service<SceneManager>();
        return scenes ? scenes->loads_completed() : 0;
    }

    // A scene loaded since the settings were taken: its section's, or the defaults.
    void adopt_scene_settings() {
        const int l = loads();
        if (l == settings_load) return;
        // If a section was stored for load 4 and the count is now 4, the section is used. At load
        // 5, without a section of its own, the defaults come back. Settings given by code are
        // replaced in the same way at the next load.
        settings = section_load == l ? section : NavMeshSettings{};
        settings_load = l;
        dirty = true;
    }

    // A failed build clears dirty too, so a scene without a mesh returns false cheaply instead of
    // building again on every call.
    bool ensure_mesh() {
        adopt_scene_settings();
        if (dirty) build();
        return mesh != nullptr;
    }

    void release() {
        // The agents' indices point into the crowd about to be freed. Clearing them first means
        // crowd_agent() and sync() see these agents as not placed.
        for (auto& h : agents)
            if (NavMeshAgent* a = h.get()) a->crowd_index_ = -1;
        // Users go before what they use: the crowd and the query hold pointers to the mesh. The
        // Detour free functions accept null, so a half-finished build can be released as well.
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
        data.reset();
    }

    // --- building -------------------------------------------------------------------------

    static void gather(SceneObject o, bool children, std::vector<Vec3>& out) {
        // Each component that is a ShapeSource adds its triangles, unless it is a Behaviour that
        // is switched off. The ShapeSource need not be related to Component, which is why the cast
        // is dynamic.
        for (Component* c : o.components()) {
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
            if (auto* s = dynamic_cast<const ShapeSource*>(c)) s->append_world_triangles(out);
        }
        if (!children) return;
        for (int i = 0; i < o.child_count(); ++i) {
            SceneObject ch = o.child(i);
            // A child with its own marker is taken with its own area.
            if (!ch.active_in_hierarchy() || ch.get_component<NavMeshSource>()) continue;
            gather(ch, true, out);
        }
    }

    // Flattens all sources into one triangle list: nine floats in verts and one entry in obstacle
    // for each triangle kept. The two must grow together, because the flag is matched to its
    // triangle by position.
    NavMeshInput collect() {
        NavMeshInput in;
        std::vector<Vec3> tris;
        for (NavMeshSource* src : world.find_all<NavMeshSource>()) {
            tris.clear();
            gather(src->object(), src->include_children, tris);
            const std::string path = src->object().path();
            if (tris.size() % 3 != 0)
                log_error("navigation: '", path, "' gave ", tris.size(),
                          " triangle corners, not a multiple of 3; the extra ones are ignored");
            int dropped = 0;
            int kept = 0;
            // Stops before an incomplete triangle. With 8 corners, i is 0 and 3, and corners 6 and
            // 7 are left over.
            for (size_t i = 0; i + 3 <= tris.size(); i += 3) {
                // One bad corner drops the whole triangle, before either output array is touched,
                // so the arrays stay in step.
                if (!finite(tris[i]) || !finite(tris[i + 1]) || !finite(tris[i + 2])) {
                    ++dropped;
                    continue;
                }
                for (int k = 0; k < 3; ++k)
                    in.verts.insert(in.verts.end(), {tris[i + k].x, tris[i + k].y, tris[i + k].z});
                in.obstacle.push_back(src->area == NavArea::Obstacle ? 1 : 0);
                ++kept;
            }
            // Dropped triangles are reported first, so a source whose triangles were all bad is
            // not also said to have no shape.
            if (dropped)
                log_error("navigation: '", path, "' gave ", dropped,
                          " triangles with coordinates that are not numbers; they are left out "
                          "of the navmesh");
            else if (kept == 0)
                log_warning("navigation: '", path,
                            "' has a NavMeshSource but no shape (no collider or other shape "
                            "component); it adds nothing to the navmesh");
        }
        return in;
    }

    // Replaces the mesh, query and crowd from the scene as it is now. On each early return the
    // mesh stays null and info.has_mesh keeps its reset value; the agents stay out of the crowd
    // until a later build or a move.
    void build() {
        dirty = false;
        release();
        ++generation;
        // The build count is carried over the reset of info; everything else in it describes this
        // build alone.
        const int builds = info.builds + 1;
        info = NavBuildInfo{};
        info.builds = builds;

        NavMeshInput input = collect();
        info.triangles = static_cast<int>(input.triangle_count());
        NavMeshGrid grid;
        std::string err;
        // plan() picks the grid before any costly work. When it refuses the input, nothing has
        // been allocated and the baked file has not been looked at, so the next build still counts
        // as the first of its load.
        if (!NavMeshBuilder::plan(input, settings, grid, err)) {
            log_warning("navigation: no navmesh for this scene: ", err,
                        input.triangle_count() == 0
                            ? " (put a NavMeshSource on the floor's colliders)"
                            : "");
            return;
        }
        // The hash covers the triangles, the settings and the grid. The same key names the mesh in
        // the cache and in the baked file.
        const uint64_t input_key = NavMeshBuilder::hash(input, settings, grid);
        std::shared_ptr<const NavMeshData> built = NavMeshCache::find(input_key);
        info.from_cache = built != nullptr;
        // The scene as loaded may have its mesh baked beside it; later rebuilds (shapes spawned
        // or moved by code) never match it, so only the first build of a load looks.
        const bool first_of_load = baked_load != loads();
        // Recorded even when the cache had the mesh, so later rebuilds in the same load leave the
        // file alone.
        baked_load = loads();
        std::filesystem::path baked;
        if (!built && first_of_load) {
            baked = baked_file();
            if (!baked.empty()) built = read_baked(baked, input_key);
        }
        if (!built) {
            std::vector<std::string> errors;
            built = NavMeshBuilder::build(input, settings, grid, errors);
            for (const std::string& e : errors)
                log_error("navigation: navmesh ", e, "; that tile is left out");
            // Stored before the tiles are counted, so an input that gives no walkable area is also
            // remembered and not built again.
            NavMeshCache::store(input_key, built);
            report_rebuilt(baked, built->build_ms);
        }
        key = input_key;
        // Filled in before the check for empty tiles, so build_info() can show the grid and the
        // time of a build that gave no mesh.
        info.cell_size = grid.cell_size;
        info.cell_height = grid.cell_height;
        info.build_ms = built->build_ms;
        info.tiles = static_cast<int>(built->tiles.size());
        info.polygons = built->polygons;
        if (built->tiles.empty()) {
            log_warning(
                "navigation: the marked shapes give no walkable area (too steep, too "
                "small for the agent radius, or covered by obstacles); no navmesh");
            return;
        }

        // The grid the tiles were made on (a baked mesh's own, which its checks were against).
        const NavMeshGrid& tiles_grid = built->grid;
        // From here the finished tiles are loaded into Detour. `mesh` must not stay set if a later
        // step fails, as ensure_mesh() takes a non-null mesh to mean success; the failure branches
        // call release() for that.
        mesh = dtAllocNavMesh();
        dtNavMeshParams p;
        std::memset(&p, 0, sizeof(p));
        dtVcopy(p.orig, tiles_grid.bmin);
        p.tileWidth = p.tileHeight =
            static_cast<float>(tiles_grid.tile_size) * tiles_grid.cell_size;
        // One slot for each tile of the grid, including those that turn out empty, so every tile
        // position has room.
        p.maxTiles = tiles_grid.tiles_x * tiles_grid.tiles_z;
        // Detour packs the tile and polygon indices into the bits of one reference, so the limit
        // is a power of two: 10 bits allow 1024 polygons in a tile.
        p.maxPolys = 1 << tiles_grid.poly_bits;
        if (!mesh || dtStatusFailed(mesh->init(&p))) {
            log_error("navigation: Detour could not make a mesh of ", p.maxTiles,
                      " tiles; no navmesh");
            release();
            return;
        }
        // addTile patches the data it is given, so every mesh gets its own copy.
        for (const NavMeshTileData& t : built->tiles) {
            auto* copy = static_cast<unsigned char*>(dtAlloc(t.data.size(), DT_ALLOC_PERM));
            if (!copy) continue;
            std::memcpy(copy, t.data.data(), t.data.size());
            // With DT_TILE_FREE_DATA the mesh owns the copy once addTile() succeeds and frees it
            // with the tile. When addTile() fails, ownership stays here and the copy is freed
            // below.
            if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(t.data.size()),
                                             DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(copy);
                log_error("navigation: tile ", t.x, ",", t.z, " did not fit the mesh");
            }
        }
        query = dtAllocNavMeshQuery();
        if (!query || dtStatusFailed(query->init(mesh, kQueryNodes))) {
            log_error("navigation: out of memory for navmesh queries; no navmesh");
            release();
            return;
        }
        // Set once the query works, and reset together with it in release(). nearest() relies on
        // this: it checks only the query and then reads data->grid.
        data = built;
        // Sized for the largest agent already known, so that placing the agents one by one does
        // not have to remake the crowd.
        float radius = settings.agent_radius;
        for (auto& h : agents)
            if (NavMeshAgent* a = h.get()) radius = std::max(radius, a->radius);
        // Leaves room for twice the known agents: 40 agents give a capacity of 80, and 10 agents
        // give the minimum of 64.
        if (!make_crowd(std::max<int>(kFirstCrowdCapacity, 2 * static_cast<int>(agents.size())),
                        radius)) {
            release();
            return;
        }
        info.has_mesh = true;
    }

    // Returns an empty path when there is no scene manager or the scene did not come from a file;
    // callers then skip baking.
    std::filesystem::path baked_file() const {
        auto* scenes = world.find_service<SceneManager>();
        if (!scenes || scenes->current_file().empty()) return {};
        return NavMeshFile::beside(scenes->current_file());
    }

    std::string scene_name() const {
        auto* scenes = world.find_service<SceneManager>();
        return scenes ? scenes->current_name() : std::string();
    }

    // The baked mesh when its key is this input's; info.baked says what happened.
    std::shared_ptr<const NavMeshData> read_baked(const std::filesystem::path& file,
                                                  uint64_t input_key) {
        // The overload with an error code does not throw. A path that cannot be examined is
        // treated like a missing file.
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            info.baked = NavBaked::Missing;
            return nullptr;
        }
        uint64_t file_key = 0;
        std::string err;
        std::shared_ptr<const NavMeshData> d = NavMeshFile::read(file, file_key, err);
        if (!d) {
            info.baked = NavBaked::Damaged;
            log_error("navigation: the baked navmesh ", file.string(), " of scene '", scene_name(),
                      "' is damaged (", err, "); building the mesh at load instead");
            return nullptr;
        }
        // The file is sound but was baked from other shapes or settings. Using it would let agents
        // walk on floors that are no longer there.
        if (file_key != input_key) {
            info.baked = NavBaked::Stale;
            return nullptr;
        }
        info.baked = NavBaked::Used;
        // Also cached, so a later build from the same input finds it without reading the file
        // again.
        NavMeshCache::store(input_key, d);
        return d;
    }

    // One line when a scene loaded from a file had to build its mesh; a damaged file said so.
    void report_rebuilt(const std::filesystem::path& file, double ms) const {
        if (info.baked == NavBaked::Missing)
            log_info("navigation: scene '", scene_name(), "' has no baked navmesh (",
                     file.string(), "); built it at load in ", ms, " ms");
        else if (info.baked == NavBaked::Stale)
            log_warning("navigation: the baked navmesh ", file.string(), " does not match scene '",
                        scene_name(), "' (its marked shapes or navmesh settings changed); rebuilt "
                        "it at load in ", ms, " ms; re-bake with: mechashift bake-navmesh");
    }

    // Makes a crowd on the current mesh. The caller must have freed the old one. Capacity and
    // radius are recorded only on success; on failure crowd is null.
    bool make_crowd(int capacity, float radius) {
        crowd = dtAllocCrowd();
        // A zero radius would make a zero-sized neighbour grid.
        radius = std::max(radius, 0.1f);
        if (!crowd || !crowd->init(capacity, radius, mesh)) {
            log_error("navigation: out of memory for a crowd of ", capacity, " agents");
            dtFreeCrowd(crowd);
            crowd = nullptr;
            return false;
        }
        crowd_capacity = capacity;
        crowd_radius = radius;
        // Avoidance qualities 1..4 (low, medium, good, high), as in Recast's demo.
        static const unsigned char kDivs[] = {5, 5, 7, 7};
        static const unsigned char kRings[] = {2, 2, 2, 3};
        static const unsigned char kDepth[] = {1, 2, 3, 3};
        // Slot i serves avoidance_quality i + 1, see params_for(). Each round copies slot 0 and
        // overwrites the same four fields, so it does not matter that the first round has already
        // changed slot 0.
        for (int i = 0; i < 4; ++i) {
            dtObstacleAvoidanceParams ap = *crowd->getObstacleAvoidanceParams(0);
            ap.velBias = 0.5f;
            ap.adaptiveDivs = kDivs[i];
            ap.adaptiveRings = kRings[i];
            ap.adaptiveDepth = kDepth[i];
            crowd->setObstacleAvoidanceParams(i, &ap);
        }
        return true;
    }

    // The crowd is full or its radius too small: a new one, with the agents where they were.
    bool remake_crowd(int capacity, float radius) {
        struct Saved {
            NavMeshAgent* agent;
            float pos[3];
            float vel[3];
        };
        // Positions and velocities are copied out first, since freeing the crowd destroys them.
        std::vector<Saved> saved;
        for (auto& h : agents) {
            NavMeshAgent* a = h.get();
            if (!a || a->crowd_index_ < 0) continue;
            const dtCrowdAgent* ca = crowd->getAgent(a->crowd_index_);
            Saved s{a, {}, {}};
            dtVcopy(s.pos, ca->npos);
            dtVcopy(s.vel, ca->vel);
            saved.push_back(s);
            // Cleared here so that no agent keeps an index into the freed crowd if make_crowd()
            // fails below.
            a->crowd_index_ = -1;
        }
        dtFreeCrowd(crowd);
        crowd = nullptr;
        if (!make_crowd(capacity, radius)) return false;
        for (const Saved& s : saved) {
            const dtCrowdAgentParams p = params_for(*s.agent);
            const int idx = crowd->addAgent(s.pos, &p);
            if (idx < 0) continue;
            s.agent->crowd_index_ = idx;
            // addAgent() starts an agent at rest. Restoring the velocity keeps a walking agent
            // from stopping short when someone else makes the crowd grow.
            dtVcopy(crowd->getEditableAgent(idx)->vel, s.vel);
            // The new crowd knows no targets, so agents on their way ask again. Their target
            // references still hold, because the mesh did not change.
            if (moving(*s.agent)) request_move(*s.agent);
        }
        return true;
    }

    // --- agents ---------------------------------------------------------------------------

    static bool moving(const NavMeshAgent& a) {
        // True while the crowd should be steering towards a target. An arrived agent keeps
        // has_destination_, so that write_back() can send it back if it is pushed away.
        return a.has_destination_ && !a.stopped_ && !a.arrived_;
    }

    dtCrowdAgentParams params_for(const NavMeshAgent& a) const {
        dtCrowdAgentParams p;
        std::memset(&p, 0, sizeof(p));
        p.radius = a.radius;
        p.height = a.height;
        p.maxAcceleration = a.acceleration;
        p.maxSpeed = a.speed;
        // Ranges grow with the agent: a radius of 0.5 gives 6 units here and 15 for the path. The
        // floor of 1 keeps agents with a tiny or zero radius aware of others.
        p.collisionQueryRange = std::max(a.radius * 12.0f, 1.0f);
        p.pathOptimizationRange = std::max(a.radius * 30.0f, 1.0f);
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_SEPARATION;
        // Quality 0 means no avoidance; 1 to 4 select slots 0 to 3 of make_crowd(). It is also off
        // on the last stretch to a destination, see check_arrival().
        if (a.avoidance_quality > 0 && !a.final_approach_) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            p.obstacleAvoidanceType = static_cast<unsigned char>(a.avoidance_quality - 1);
        }
        p.separationWeight = 2.0f;
        p.queryFilterType = 0;
        return p;
    }

    // Bad values from a scene or from code: one warning, a safe value written back.
    static void sanitize(NavMeshAgent& a) {
        // The finite test comes first, so NaN and infinity are replaced as well as values out of
        // range. `positive` decides whether 0 is allowed: it is for radius and speeds, not for
        // height.
        auto fix = [&](float& v, const char* name, bool positive, float safe) {
            if (std::isfinite(v) && (positive ? v > 0.0f : v >= 0.0f)) return;
            log_warning("navigation: agent '", a.object().path(), "': ", name, " ", v,
                        positive ? " must be above 0" : " must be 0 or more", "; using ", safe);
            v = safe;
        };
        fix(a.speed, "speed", false, 0.0f);
        fix(a.angular_speed, "angular_speed", false, 0.0f);
        fix(a.acceleration, "acceleration", false, 0.0f);
        fix(a.stopping_distance, "stopping_distance", false, 0.0f);
        fix(a.radius, "radius", false, 0.5f);
        fix(a.height, "height", true, 2.0f);
        if (a.avoidance_quality < 0 || a.avoidance_quality > 4) {
            log_warning("navigation: agent '", a.object().path(), "': avoidance_quality ",
                        a.avoidance_quality, " is outside 0..4; using 3");
            a.avoidance_quality = 3;
        }
    }

    // The fields the crowd holds, as pushed_ keeps them.
    static std::array<float, 6> params_now(const NavMeshAgent& a) {
        // angular_speed is used by write_back() and not by the crowd, but it belongs in the list
        // so that a change to it also reaches sanitize().
        return {a.speed,
                a.acceleration,
                a.radius,
                a.height,
                static_cast<float>(a.avoidance_quality),
                a.angular_speed};
    }

    void push_params(NavMeshAgent& a) {
        // Compared element by element, so a NaN field counts as changed (and gets sanitized).
        if (params_now(a) == a.pushed_) return;
        sanitize(a);
        // Taken after sanitize() has written its corrections back. Taken before, it would hold the
        // bad value and the next call would see a change again.
        a.pushed_ = params_now(a);
        // An agent outside the crowd has only its fields corrected; place() reads them when it
        // adds the agent.
        if (a.crowd_index_ < 0) return;
        // remake_crowd() adds every placed agent again with fresh parameters, this one included,
        // so no separate update is needed.
        if (a.radius > crowd_radius) {
            remake_crowd(crowd_capacity, a.radius);
            return;
        }
        const dtCrowdAgentParams p = params_for(a);
        crowd->updateAgentParameters(a.crowd_index_, &p);
    }

    // Returns false every time so that place() can return the call directly. The warning is given
    // once, until the agent has been placed or added again.
    bool off_mesh(NavMeshAgent& a, const std::string& reason) {
        if (!a.off_mesh_warned_)
            log_warning("navigation: agent '", a.object().path(),
                        "' is not on the navmesh: ", reason,
                        "; it stays where it is until it is moved onto the mesh");
        a.off_mesh_warned_ = true;
        return false;
    }

    // Nearest mesh point to p inside the box p ± ext, clipped to the mesh so that huge boxes or
    // far points do not walk millions of empty tile slots.
    bool nearest(const Vec3& p, const Vec3& ext, const dtQueryFilter& filter, dtPolyRef& ref,
                 Vec3& out) const {
        if (!query || !finite(p) || !finite(ext)) return false;
        const NavMeshGrid& g = data->grid;
        // Slack around the mesh bounds, so a flat level still has some height to search and a
        // point just outside its edge is not cut off.
        const float margin = 1.0f + g.cell_size;
        float center[3];
        float half[3];
        for (int i = 0; i < 3; ++i) {
            // Example for one axis: p = 10, ext = 1000 and a mesh from 0 to 50 with margin 1.2
            // give lo = -1.2 and hi = 51.2, so the centre is 25 and the half size 26.2.
            const float lo = std::max(p[i] - ext[i], g.bmin[i] - margin);
            const float hi = std::min(p[i] + ext[i], g.bmax[i] + margin);
            // The box and the mesh do not overlap on this axis, so there is nothing to find.
            if (!(lo <= hi)) return false;
            center[i] = 0.5f * (lo + hi);
            half[i] = 0.5f * (hi - lo);
        }
        const float pp[3] = {p.x, p.y, p.z};
        NearestQuery q(*query, pp);
        // Detour hands over polygons whose bounds touch the box, and the closest point on one may
        // lie outside it. A caller that needs a strict limit has to check the distance, as
        // sample_position() does.
        query->queryPolygons(center, half, &filter, &q);
        if (!q.best_ref) return false;
        ref = q.best_ref;
        out = vec(q.best);
        return true;
    }

    bool snap_destination(NavMeshAgent& a) {
        // The first box with a polygon in it ends the search. With the default agent height of 2
        // the first box reaches 1 unit sideways and 2 up and down. If even the last one finds
        // nothing, the previous target point and reference are left as they were.
        for (float r : kDestinationSearch) {
            const Vec3 ext{r, std::max(r, settings.agent_height), r};
            dtPolyRef ref = 0;
            if (nearest(a.destination_, ext, walk_filter, ref, a.target_point_)) {
                a.target_ref_ = ref;
                return true;
            }
        }
        return false;
    }

    void set_final_approach(NavMeshAgent& a, bool on) {
        if (a.final_approach_ == on) return;
        // Must be set before params_for(), which reads it to decide on avoidance.
        a.final_approach_ = on;
        const dtCrowdAgentParams p = params_for(a);
        crowd->updateAgentParameters(a.crowd_index_, &p);
    }

    // Starts a new walk to the snapped target and clears what the last walk left behind. The agent
    // must be in the crowd, and snap_destination() must have succeeded on the current mesh, since
    // target_ref_ is only valid there.
    void request_move(NavMeshAgent& a) {
        a.arrived_ = false;
        a.braking_straight_ = false;
        set_final_approach(a, false);
        const float p[3] = {a.target_point_.x, a.target_point_.y, a.target_point_.z};
        crowd->requestMoveTarget(a.crowd_index_, a.target_ref_, p);
    }

    // Puts the agent on the mesh point nearest its object and resumes its destination. On failure
    // the object is not moved and the agent stays out of the crowd.
    bool place(NavMeshAgent& a) {
        SceneObject o = a.object();
        const Vec3 pos = o.position();
        // Noted before anything can fail. sync() compares against these, so an agent off the mesh
        // is tried again after a rebuild or a move and not on every update.
        a.tried_generation_ = generation;
        a.tried_position_ = pos;
        if (!mesh || !crowd)
            return off_mesh(a, "the scene has no navmesh (nothing is marked walkable)");
        if (!finite(pos)) return off_mesh(a, "its position is not a number");
        // The agent is not in the crowd yet, so this only corrects its fields before the search
        // box is worked out from them.
        push_params(a);
        // A radius of 0.5 and cells of 0.1 give 1.2 units each way. The mesh ends a radius short
        // of walls, so an object standing against one needs that much reach.
        const float side = 2.0f * a.radius + 2.0f * data->grid.cell_size;
        const Vec3 ext{side, a.height, side};
        dtPolyRef ref = 0;
        Vec3 at;
        if (!nearest(pos, ext, walk_filter, ref, at))
            return off_mesh(a, cat("no mesh within ", side, " units sideways and ", a.height,
                                   " up or down of (", pos.x, ", ", pos.y, ", ", pos.z, ")"));
        if (a.radius > crowd_radius && !remake_crowd(crowd_capacity, a.radius)) return false;
        const float p[3] = {at.x, at.y, at.z};
        dtCrowdAgentParams params = params_for(a);
        int idx = crowd->addAgent(p, &params);
        if (idx < 0) {
            // No free slot: the crowd is remade at twice the size with its present agents, and the
            // agent is added once more.
            if (!remake_crowd(crowd_capacity * 2, crowd_radius)) return false;
            idx = crowd->addAgent(p, &params);
            if (idx < 0) return false;
        }
        a.crowd_index_ = idx;
        a.off_mesh_warned_ = false;
        o.set_position(at);
        // Read back instead of using `at`, so that sync() later compares the object's position
        // with what the object itself reported.
        a.written_position_ = o.position();
        // A destination kept from before this placement is snapped again, as its polygon reference
        // may belong to an older mesh. If no mesh is near it any more, it is dropped.
        if (a.has_destination_) {
            if (!snap_destination(a))
                a.has_destination_ = false;
            else if (moving(a))
                request_move(a);
        }
        return true;
    }

    void leave_crowd(NavMeshAgent& a) {
        if (a.crowd_index_ >= 0 && crowd) crowd->removeAgent(a.crowd_index_);
        a.crowd_index_ = -1;
    }

    // Before the crowd step: parameters, objects moved by code, agents waiting for the mesh.
    void sync(NavMeshAgent& a) {
        SceneObject o = a.object();
        if (a.crowd_index_ >= 0) {
            // Written as a negated <= so that a NaN position counts as moved; place() then reports
            // it.
            if (!(glm::distance(o.position(), a.written_position_) <= kMoveTolerance)) {
                // Code has moved the object. The agent leaves the crowd and joins again at the new
                // place, rather than being pulled back to its old one.
                leave_crowd(a);
                place(a);
                return;
            }
            push_params(a);
            return;
        }
        const Vec3 pos = o.position();
        if (a.tried_generation_ != generation ||
            !(glm::distance(pos, a.tried_position_) <= kMoveTolerance))
            place(a);
    }

    void arrive(NavMeshAgent& a, const Vec3& path_end) {
        a.arrived_ = true;
        // Remembered because resetting the target below makes the crowd forget it. write_back()
        // measures from here how far the agent has been pushed away.
        a.path_end_ = path_end;
        a.braking_straight_ = false;
        crowd->resetMoveTarget(a.crowd_index_);
    }

    void check_arrival(NavMeshAgent& a, const dtCrowdAgent& ca, float dt) {
        // The epsilon matters when stopping_distance is 0: the agent will rarely land on the exact
        // point.
        const float stop_at = std::max(a.stopping_distance, kArriveEpsilon);
        const Vec3 pos = vec(ca.npos);
        if (ca.targetState == DT_CROWDAGENT_TARGET_VALID) {
            a.partial_ = ca.partial;
            bool to_end = true;
            float d = 0.0f;
            if (ca.ncorners == 0) {
                d = glm::distance(pos, vec(ca.corridor.getTarget()));
            } else {
                // The crowd holds only the next few corners. The length along them is the distance
                // left only if the last one is the end of the path; otherwise the agent is still
                // too far off to arrive.
                to_end = (ca.cornerFlags[ca.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
                Vec3 from = pos;
                for (int i = 0; i < ca.ncorners; ++i) {
                    d += glm::distance(from, vec(&ca.cornerVerts[3 * i]));
                    from = vec(&ca.cornerVerts[3 * i]);
                }
            }
            if (!to_end) return;
            // Avoidance steers a radius clear of the mesh's edges, so a destination on an edge
            // (the nearest point of an unreachable one) would never be reached with it.
            if (d <= 2.0f * a.radius) set_final_approach(a, true);
            if (d <= stop_at) {
                arrive(a, vec(ca.corridor.getTarget()));
            } else if (!a.auto_braking && ca.ncorners <= 1 && d <= 2.0f * a.radius + a.speed * dt) {
                // The crowd slows down over the last two radii; without auto braking the
                // agent keeps its speed there and brakes only once it is at the destination.
                a.braking_straight_ = true;
                // This swaps the path target for a plain velocity, so later steps take the other
                // branch below. The extra speed * dt above makes the swap one step early, before
                // the slowdown begins.
                aim_straight(a, pos, vec(ca.corridor.getTarget()));
            }
        } else if (ca.targetState == DT_CROWDAGENT_TARGET_VELOCITY && a.braking_straight_) {
            const Vec3 to = a.straight_target_ - pos;
            const float d = glm::length(to);
            // A velocity that does not point towards the target means the agent has gone past it,
            // so it arrives instead of swinging back and forth across the point.
            if (d <= stop_at || glm::dot(to, vec(ca.vel)) <= 0.0f)
                arrive(a, a.straight_target_);
            else
                aim_straight(a, pos, a.straight_target_);
        }
    }

    void aim_straight(NavMeshAgent& a, const Vec3& pos, const Vec3& target) {
        // Stored because a velocity request gives up the corridor target; check_arrival() needs
        // the point on the next step.
        a.straight_target_ = target;
        const Vec3 to = target - pos;
        const float len = glm::length(to);
        // Scales the offset to full speed: an offset of (3, 0, 4) at speed 2 becomes (1.2, 0,
        // 1.6). At zero length the division is skipped and the agent stands still.
        const Vec3 v = len > 0.0f ? to * (a.speed / len) : Vec3(0.0f);
        const float vel[3] = {v.x, v.y, v.z};
        crowd->requestMoveVelocity(a.crowd_index_, vel);
    }

    // After the crowd step: the object follows the agent.
    void write_back(NavMeshAgent& a, float dt) {
        const dtCrowdAgent* ca = crowd->getAgent(a.crowd_index_);
        // The crowd sets this state when it can no longer find a polygon for the agent, so its
        // position must not be copied to the object.
        if (ca->state == DT_CROWDAGENT_STATE_INVALID) {
            leave_crowd(a);
            off_mesh(a, "it left the mesh");
            return;
        }
        SceneObject o = a.object();
        const Vec3 pos = vec(ca->npos);
        // An agent that stands still leaves its object untouched.
        if (glm::distance(pos, a.written_position_) > 1e-6f) {
            o.set_position(pos);
            a.written_position_ = o.position();
        }
        // Height is dropped, so an agent on a slope turns by its ground direction only. Below 0.01
        // units per second the direction means little, and the object keeps its heading.
        const Vec3 v{ca->vel[0], 0.0f, ca->vel[2]};
        if (a.update_rotation && a.angular_speed > 0.0f && glm::length(v) > 0.01f) {
            const Vec3 f = o.forward();
            const float current = std::atan2(f.x, f.z);
            const float wanted = std::atan2(v.x, v.z);
            // Gives the shorter way round. From 170 to -170 degrees the difference is -340, which
            // becomes 20, so the object does not turn almost a full circle.
            float delta = std::remainder(wanted - current, 2.0f * glm::pi<float>());
            // angular_speed is in degrees per second: 120 over a step of 0.02 s allows 2.4
            // degrees.
            const float step = glm::radians(a.angular_speed) * dt;
            delta = std::clamp(delta, -step, step);
            // Sets the whole rotation from the heading, so any pitch or roll the object had is
            // lost.
            o.set_rotation(glm::angleAxis(current + delta, kVec3Up));
        }
        if (moving(a)) {
            check_arrival(a, *ca, dt);
        } else if (a.arrived_ && a.has_destination_ && !a.stopped_) {
            // Pushed away from the destination by others (or an overshoot): walk back.
            const float d = glm::distance(pos, a.path_end_);
            // The added radius leaves some slack. With radius 0.5 and stopping_distance 0 the
            // agent walks back only beyond 0.55 units, so small pushes in a crowd do not set it
            // off.
            if (d > std::max(a.stopping_distance, kArriveEpsilon) + a.radius) request_move(a);
        }
    }

    // --- paths ----------------------------------------------------------------------------

    NavPathStatus plan(dtPolyRef from_ref, const Vec3& from, dtPolyRef to_ref, const Vec3& to,
                       const dtQueryFilter& filter, std::vector<Vec3>& corners) const {
        // Needs a working query and polygon references from the current mesh. Corners are cleared
        // first, so an Invalid result leaves the list empty.
        corners.clear();
        dtPolyRef path[kMaxPathPolys];
        int n = 0;
        const float s[3] = {from.x, from.y, from.z};
        const float e[3] = {to.x, to.y, to.z};
        const dtStatus st =
            query->findPath(from_ref, to_ref, s, e, &filter, path, &n, kMaxPathPolys);
        if (dtStatusFailed(st) || n == 0) return NavPathStatus::Invalid;
        // Either Detour says that it fell short, or the path simply does not end on the goal
        // polygon, as when it was cut to fit the array.
        const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || path[n - 1] != to_ref;
        float end[3];
        dtVcopy(end, e);
        // The goal lies outside a partial path, so the end is moved to the closest point on the
        // last polygon reached.
        if (partial) query->closestPointOnPoly(path[n - 1], e, end, nullptr);
        straight(s, end, path, n, corners);
        return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    }

    void straight(const float* from, const float* to, const dtPolyRef* path, int n,
                  std::vector<Vec3>& corners) const {
        // Detour puts the start point first, so corners[0] is `from`. Corners beyond the buffer
        // are left out.
        float pts[kMaxCorners * 3];
        int count = 0;
        query->findStraightPath(from, to, path, n, pts, nullptr, nullptr, &count, kMaxCorners, 0);
        for (int i = 0; i < count; ++i) corners.push_back(vec(&pts[3 * i]));
    }

    const dtCrowdAgent* crowd_agent(const NavMeshAgent& a) const {
        if (a.crowd_index_ < 0 || !crowd) return nullptr;
        return crowd->getAgent(a.crowd_index_);
    }

    std::vector<Vec3> corners_of(const NavMeshAgent& a) const {
        std::vector<Vec3> corners;
        const dtCrowdAgent* ca = crowd_agent(a);
        if (!ca || !a.has_destination_) return corners;
        // While walking, the crowd's own corridor is used, so this costs only the straightening.
        // In the other states plan() below does a full path search on each call.
        if (ca->targetState == DT_CROWDAGENT_TARGET_VALID) {
            straight(ca->npos, ca->corridor.getTarget(), ca->corridor.getPath(),
                     ca->corridor.getPathCount(), corners);
            return corners;
        }
        // Stopped or arrived: the crowd has cut its corridor down to the agent's polygon.
        plan(ca->corridor.getFirstPoly(), vec(ca->npos), a.target_ref_, a.target_point_,
             walk_filter, corners);
        return corners;
    }
};

Navigation::Navigation(World& world) : Service(world), impl_(std::make_unique<Impl>(world)) {}

Navigation::~Navigation() = default;

void Navigation::on_scene_loaded() {
    // Builds during loading rather than at the first query. A scene with no active source is
    // skipped here, which spares it the "no navmesh" warning.
    for (NavMeshSource* src : world().find_all<NavMeshSource>())
        if (src->object().active_in_hierarchy()) {
            impl_->ensure_mesh();
            return;
        }
}

void Navigation::on_update(float dt_s) {
    Impl& I = *impl_;
    // Objects may have been destroyed since the last update, so dead handles go first; a list left
    // empty then means no build.
    I.agents.erase(std::remove_if(I.agents.begin(), I.agents.end(),
                                  [](const Handle<NavMeshAgent>& h) { return !h; }),
                   I.agents.end());
    if (I.agents.empty()) return;  // no agent, no reason to build yet
    I.ensure_mesh();
    for (size_t i = 0; i < I.agents.size(); ++i)
        if (NavMeshAgent* a = I.agents[i].get()) I.sync(*a);
    // Game time stands still at time scale 0: no steering, no pushing apart.
    if (!I.crowd || !(dt_s > 0.0f)) return;
    I.crowd->update(dt_s, nullptr);
    // Agents that could not be placed have index -1 and are passed over.
    for (size_t i = 0; i < I.agents.size(); ++i)
        if (NavMeshAgent* a = I.agents[i].get(); a && a->crowd_index_ >= 0) I.write_back(*a, dt_s);
}

void Navigation::rebuild() {
    // Adopted first so that the build uses the settings of the current scene. It then builds
    // whether or not anything is dirty.
    impl_->adopt_scene_settings();
    impl_->build();
}

bool Navigation::has_mesh() {
    return impl_->ensure_mesh();
}

bool Navigation::sample_position(const Vec3& p, float max_distance, int area_mask, Vec3& out) {
    // Arguments are checked before ensure_mesh(), so a hopeless call does not set off a build. The
    // negated comparison also turns away a NaN distance.
    if (!(max_distance > 0.0f) || !finite(p) || (area_mask & kWalkableMask) == 0) return false;
    if (!impl_->ensure_mesh()) return false;
    const float d = std::min(max_distance, kMaxQueryDistance);
    dtPolyRef ref = 0;
    Vec3 at;
    if (!impl_->nearest(p, Vec3(d), impl_->walk_filter, ref, at)) return false;
    // The search covers a box, but the limit is a distance. With d = 1, a point 0.9 away on both x
    // and z is in the box but 1.27 units off, and is refused. `out` is not written in that case.
    if (glm::distance(p, at) > d) return false;
    out = at;
    return true;
}

NavPathStatus Navigation::calculate_path(const Vec3& from, const Vec3& to, int area_mask,
                                         std::vector<Vec3>& corners) {
    corners.clear();
    Impl& I = *impl_;
    if ((area_mask & kWalkableMask) == 0 || !I.ensure_mesh()) return NavPathStatus::Invalid;
    const Vec3 ext{kPathSnapSideways, std::max(I.settings.agent_height, kPathSnapSideways),
                   kPathSnapSideways};
    dtPolyRef a = 0;
    dtPolyRef b = 0;
    Vec3 pa;
    Vec3 pb;
    // Both ends are moved onto the mesh, so the corners begin and end at the snapped points and
    // not at `from` and `to`.
    if (!I.nearest(from, ext, I.walk_filter, a, pa) || !I.nearest(to, ext, I.walk_filter, b, pb))
        return NavPathStatus::Invalid;
    return I.plan(a, pa, b, pb, I.walk_filter, corners);
}

const NavMeshSettings& Navigation::settings() {
    // The returned reference is to the live settings, so what it shows changes with the next load
    // or set_settings().
    impl_->adopt_scene_settings();
    return impl_->settings;
}

void Navigation::set_settings(const NavMeshSettings& settings) {
    // Catches up with the load count first. Otherwise the next ensure_mesh() would notice the
    // newer load and overwrite the settings given here.
    impl_->adopt_scene_settings();
    impl_->settings = settings;
    impl_->dirty = true;
}

const NavBuildInfo& Navigation::build_info() const {
    return impl_->info;
}

void Navigation::clear_cache() {
    // Empties the cache shared by the process. The mesh in use stays, as it is held by its own
    // pointer.
    NavMeshCache::clear();
}

std::filesystem::path Navigation::baked_file() const {
    return impl_->baked_file();
}

bool Navigation::write_baked(std::string& error) {
    // Brings the mesh up to date with the settings before it is saved. Shapes that moved since the
    // last build are not noticed here.
    if (!impl_->ensure_mesh() || !impl_->data) {
        error = "the scene has no navmesh to bake";
        return false;
    }
    const std::filesystem::path file = baked_file();
    if (file.empty()) {
        error = "the scene was not loaded from a file";
        return false;
    }
    // The key is the hash of the input that `data` was made from; read_baked() accepts the file
    // only if a later load gives the same hash.
    return NavMeshFile::write(file, impl_->key, *impl_->data, error);
}

void Navigation::set_scene_section(const NavMeshSettings& settings, int for_load) {
    impl_->section = settings;
    impl_->section_load = for_load;
}

void Navigation::add_agent(NavMeshAgent& agent) {
    agent.joined_ = true;
    agent.crowd_index_ = -1;
    // The generation is never negative, so -1 makes sync() try to place the agent on the next
    // update.
    agent.tried_generation_ = -1;
    agent.off_mesh_warned_ = false;
    impl_->agents.emplace_back(&agent);
}

void Navigation::remove_agent(NavMeshAgent& agent) {
    Impl& I = *impl_;
    I.leave_crowd(agent);
    agent.joined_ = false;
    agent.has_destination_ = false;
    agent.arrived_ = false;
    I.agents.erase(
        std::remove_if(I.agents.begin(), I.agents.end(),
                       [&](const Handle<NavMeshAgent>& h) { return !h || h.get() == &agent; }),
        I.agents.end());
}

bool Navigation::prepare(NavMeshAgent& agent) {
    Impl& I = *impl_;
    if (!agent.joined_) return false;
    // Has to come before the index test: a build clears every crowd index, so an index read
    // earlier could be out of date.
    I.ensure_mesh();
    if (agent.crowd_index_ >= 0) return true;
    return I.place(agent);
}

bool Navigation::request_destination(NavMeshAgent& agent) {
    Impl& I = *impl_;
    if (!prepare(agent)) return false;
    // Saved before snap_destination(), which overwrites target_point_.
    const Vec3 previous = agent.target_point_;
    const bool had = agent.has_destination_;
    if (!I.snap_destination(agent)) return false;
    agent.has_destination_ = true;
    // Game code sets the destination every physics step while chasing; only a moved point is
    // worth a new path.
    const dtCrowdAgent* ca = I.crowd_agent(agent);
    // The request is skipped only if the crowd is still working on, or walking to, nearly the same
    // point. An arrived agent or a failed path gets a fresh request even for the same destination.
    const bool same = had && !agent.arrived_ && ca &&
                      ca->targetState != DT_CROWDAGENT_TARGET_NONE &&
                      ca->targetState != DT_CROWDAGENT_TARGET_FAILED &&
                      glm::distance(previous, agent.target_point_) < 0.01f;
    if (!agent.stopped_ && !same) I.request_move(agent);
    // Nothing is requested while stopped. With arrived_ cleared, apply_stopped() will start the
    // walk when the agent is released.
    if (agent.stopped_) agent.arrived_ = false;
    return true;
}

void Navigation::apply_stopped(NavMeshAgent& agent) {
    Impl& I = *impl_;
    if (agent.crowd_index_ < 0) return;
    if (agent.stopped_) {
        agent.braking_straight_ = false;
        // Only the crowd's target is dropped. The destination stays in the agent, which is how the
        // branch below can resume it.
        I.crowd->resetMoveTarget(agent.crowd_index_);
    } else if (agent.has_destination_ && !agent.arrived_) {
        I.request_move(agent);
    }
}

void Navigation::clear_target(NavMeshAgent& agent) {
    agent.has_destination_ = false;
    agent.arrived_ = false;
    agent.braking_straight_ = false;
    agent.partial_ = false;
    if (agent.crowd_index_ >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(agent.crowd_index_);
}

bool Navigation::warp(NavMeshAgent& agent, const Vec3& position) {
    if (!agent.joined_) return false;
    // The object moves first because place() reads the position from it. Leaving the crowd is what
    // makes prepare() place the agent again. If there is no mesh nearby, this returns false but
    // the object stays at the new position.
    agent.object().set_position(position);
    impl_->leave_crowd(agent);
    return prepare(agent);
}

bool Navigation::agent_path_pending(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ca = impl_->crowd_agent(agent);
    if (!ca || !agent.has_destination_) return false;
    return ca->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavPathStatus Navigation::agent_path_status(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ca = impl_->crowd_agent(agent);
    if (!ca || !agent.has_destination_) return NavPathStatus::Invalid;
    if (ca->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavPathStatus::Invalid;
    // The crowd's flag describes a path only while the target is valid. In other states, such as
    // after arrival, the value last noted by check_arrival() is used.
    const bool partial =
        ca->targetState == DT_CROWDAGENT_TARGET_VALID ? ca->partial : agent.partial_;
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float Navigation::agent_remaining_distance(const NavMeshAgent& agent) const {
    if (!impl_->crowd_agent(agent) || !agent.has_destination_) return 0.0f;
    // Infinity while the path is still being searched, so code that waits for a small distance
    // does not take the agent for arrived.
    if (agent_path_pending(agent)) return std::numeric_limits<float>::infinity();
    const std::vector<Vec3> corners = impl_->corners_of(agent);
    const Vec3 pos = agent.object().position();
    float d = 0.0f;
    Vec3 from = pos;
    for (const Vec3& c : corners) {
        d += glm::distance(from, c);
        from = c;
    }
    return d;
}

std::vector<Vec3> Navigation::agent_corners(const NavMeshAgent& agent) const {
    return impl_->corners_of(agent);
}

Vec3 Navigation::agent_velocity(const NavMeshAgent& agent, bool desired) const {
    const dtCrowdAgent* ca = impl_->crowd_agent(agent);
    if (!ca) return Vec3(0.0f);
    // dvel is the velocity the path asks for; vel is what the agent has after avoidance and its
    // acceleration limit.
    return vec(desired ? ca->dvel : ca->vel);
}

}  // namespace platform
