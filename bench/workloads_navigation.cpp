// d. navigation: a 200 × 200 floor with 8 box obstacles (seeded), the navmesh built at run time
// from their colliders. Three cases:
//   navmesh_build  the build from scratch (cache cleared): as the service does it (tiles on up
//                  to 8 worker threads), and with the whole process held to one core;
//   paths          a behaviour asks for P paths per frame between seeded random mesh points;
//   crowd          A agents walk to random destinations, each given a new one on arrival.
#include <sched.h>

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "workloads.h"

namespace workloads {

namespace {

using namespace platform;

// The floor is centred on the origin, so the level runs from -100 to 100 in x and z.
constexpr float kExtent = 200.0f;
constexpr int kObstacles = 8;
constexpr int kPointPool = 1000;

// The position is the centre of the box: a floor 1 high placed at y = -0.5 has its top at y = 0.
// The area also picks the object's name.
void add_box(World& w, const Vec3& at, const Vec3& size, NavArea area) {
    SceneObject o = w.create_object(area == NavArea::Walkable ? "Floor" : "Obstacle");
    o.set_position(at);
    o.add_component<BoxCollider>()->size = size;
    o.add_component<NavMeshSource>()->area = area;
}

/// The level: the floor's top at y = 0, eight boxes standing on it.
void build_level(World& w) {
    add_box(w, Vec3(0.0f, -0.5f, 0.0f), Vec3(kExtent, 1.0f, kExtent), NavArea::Walkable);
    // The fixed seed gives every run the same eight obstacles, so the build, paths and crowd cases
    // all work on one level.
    Random rng(3);
    for (int i = 0; i < kObstacles; ++i) {
        const Vec3 size(rng.range(4.0f, 16.0f), 3.0f, rng.range(4.0f, 16.0f));
        // Centres stay within ±80 and the widest box reaches 8 further, to 88, so no obstacle
        // hangs over the floor's edge at 100. The y of 1.5 is half the height of 3, which puts the
        // base on the floor. Nothing keeps two boxes from overlapping.
        const Vec3 at(rng.range(-0.4f * kExtent, 0.4f * kExtent), 1.5f,
                      rng.range(-0.4f * kExtent, 0.4f * kExtent));
        add_box(w, at, size, NavArea::Obstacle);
    }
}

/// Seeded random points of the mesh, anywhere on the level.
std::vector<Vec3> mesh_points(Navigation& nav, int count) {
    Random rng(5);
    std::vector<Vec3> out;
    const float h = 0.49f * kExtent;
    // The cap on tries ends the loop when too few probes find the mesh: 1,000 points allow 100,000
    // tries. The result can then hold fewer than count points, or none, so callers draw indices
    // from its real size.
    for (int tries = 0; static_cast<int>(out.size()) < count && tries < count * 100; ++tries) {
        Vec3 p;
        if (nav.sample_position(Vec3(rng.range(-h, h), 0.0f, rng.range(-h, h)), 2.0f,
                                Navigation::kWalkableMask, p))
            out.push_back(p);
    }
    return out;
}

/// Holds the process (and the threads it starts) to the core it runs on, until destroyed.
class OneCore {
public:
    OneCore() {
        // Pid 0 is the calling thread; threads it creates while the mask is in place inherit it.
        ok_ = sched_getaffinity(0, sizeof saved_, &saved_) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        const int cpu = sched_getcpu();
        // sched_getcpu() returns -1 on failure, and core 0 is taken instead.
        CPU_SET(cpu >= 0 ? cpu : 0, &one);
        // Pinning is tried only if the old mask was saved, since the destructor could not put it
        // back otherwise.
        ok_ = ok_ && sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneCore() {
        if (ok_) sched_setaffinity(0, sizeof saved_, &saved_);
    }
    // A copy would restore the saved mask a second time, at the end of its own life.
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;
    bool ok() const { return ok_; }

private:
    cpu_set_t saved_{};
    bool ok_ = false;
};

// Times rebuild() on a fresh world. The cache is cleared before each build, or the second could
// reuse the work of the first. The tile, polygon and cell size figures are read after the first
// build, before any pinning.
Figures run_build(bool one_core_too) {
    World w(1);
    build_level(w);
    Navigation& nav = w.service<Navigation>();
    Figures f;
    Navigation::clear_cache();
    auto t0 = SteadyClock::now();
    nav.rebuild();
    f.add("build_ms_threads", seconds_since(t0) * 1e3);
    const NavBuildInfo info = nav.build_info();
    if (one_core_too) {
        // Lives only to the end of this block, so the old mask is back before the run returns.
        OneCore pinned;
        Navigation::clear_cache();
        t0 = SteadyClock::now();
        nav.rebuild();
        // -1 marks a build that could not be pinned, so that its time is not taken for a one-core
        // figure.
        f.add("build_ms_one_core", pinned.ok() ? seconds_since(t0) * 1e3 : -1.0);
    }
    f.add("tiles", info.tiles);
    f.add("polygons", info.polygons);
    f.add("cell_size", info.cell_size);
    return f;
}

// Asks for per_frame paths in each update and sums what they gave. nav and points must be set
// before the first frame and points must not be empty, as the update checks neither.
class PathAsker : public Behaviour {
public:
    Navigation* nav = nullptr;
    const std::vector<Vec3>* points = nullptr;
    int per_frame = 200;
    // What the paths gave.
    int64_t paths = 0;
    int64_t complete = 0;
    int64_t corners_total = 0;
    double path_s = 0.0;

    void on_update() override {
        Random& rng = world().random();
        const int n = static_cast<int>(points->size());
        std::vector<Vec3>& corners = corners_;
        // Only the loop of requests is timed, including the random draws; the rest of the frame
        // shows up in us_per_frame alone.
        const auto t0 = SteadyClock::now();
        for (int i = 0; i < per_frame; ++i) {
            const Vec3& a = (*points)[rng.range(0, n)];
            const Vec3& b = (*points)[rng.range(0, n)];
            if (nav->calculate_path(a, b, Navigation::kWalkableMask, corners) ==
                NavPathStatus::Complete)
                ++complete;
            // Corners are added whatever the status, so corners_mean covers incomplete paths too.
            corners_total += static_cast<int64_t>(corners.size());
        }
        path_s += seconds_since(t0);
        paths += per_frame;
    }

private:
    std::vector<Vec3> corners_;
};

Figures run_paths(int per_frame, int warmup, int measured) {
    World w(1);
    build_level(w);
    Navigation& nav = w.service<Navigation>();
    const std::vector<Vec3> points = mesh_points(nav, kPointPool);
    PathAsker* asker = w.create_object("Paths").add_component<PathAsker>();
    asker->nav = &nav;
    asker->points = &points;
    asker->per_frame = per_frame;
    run_frames(w, warmup);
    // Drops the warm-up's sums so the means cover measured frames only: 200 paths over 100 frames
    // give 20,000.
    asker->paths = asker->complete = asker->corners_total = 0;
    asker->path_s = 0.0;
    const double frame_us = time_frames(w, measured);
    Figures f;
    f.add("us_per_path", asker->path_s / static_cast<double>(asker->paths) * 1e6);
    f.add("us_per_frame", frame_us);
    f.add("complete_share",
          static_cast<double>(asker->complete) / static_cast<double>(asker->paths));
    f.add("corners_mean",
          static_cast<double>(asker->corners_total) / static_cast<double>(asker->paths));
    return f;
}

/// Gives each agent a new random destination when it has none or has arrived.
class Director : public Behaviour {
public:
    std::vector<NavMeshAgent*> agents;
    const std::vector<Vec3>* points = nullptr;
    int64_t arrivals = 0;
    double retarget_s = 0.0;

    void on_update() override {
        const auto t0 = SteadyClock::now();
        Random& rng = world().random();
        const int n = static_cast<int>(points->size());
        for (NavMeshAgent* a : agents) {
            // An agent is left alone while its path is pending or 1 unit or more remains. At 0.8
            // it has arrived, is counted and gets a new destination; one without a path gets a
            // destination but counts as no arrival.
            if (a->has_path() && (a->path_pending() || a->remaining_distance() >= 1.0f)) continue;
            if (a->has_path()) ++arrivals;
            a->set_destination((*points)[rng.range(0, n)]);
        }
        retarget_s += seconds_since(t0);
    }
};

Figures run_crowd(int agents, int warmup, int measured) {
    World w(1);
    build_level(w);
    Navigation& nav = w.service<Navigation>();
    const std::vector<Vec3> points = mesh_points(nav, kPointPool);
    // The level alone, for reference: what every frame costs without any agent.
    run_frames(w, warmup);
    // Must be measured before the director and agents are created. It is reported beside
    // us_per_agent_frame, not subtracted from it.
    const double empty_us = time_frames(w, measured);

    Director* director = w.create_object("Director").add_component<Director>();
    director->points = &points;
    Random rng(9);
    for (int i = 0; i < agents; ++i) {
        SceneObject o = w.create_object("Agent");
        o.set_position(points[rng.range(0, static_cast<int>(points.size()))]);
        director->agents.push_back(o.add_component<NavMeshAgent>());
    }
    run_frames(w, warmup);
    director->arrivals = 0;
    director->retarget_s = 0.0;
    const double frame_us = time_frames(w, measured);
    int on_mesh = 0;
    // Counted once, after the last measured frame.
    for (NavMeshAgent* a : director->agents) on_mesh += a->is_on_navmesh() ? 1 : 0;

    Figures f;
    f.add("us_per_agent_frame", frame_us / agents);
    f.add("us_per_frame", frame_us);
    f.add("retarget_us_per_frame", director->retarget_s / measured * 1e6);
    f.add("empty_level_us_per_frame", empty_us);
    f.add("arrivals", static_cast<double>(director->arrivals));
    f.add("agents_on_mesh", on_mesh);
    return f;
}

}  // namespace

// Adds one build case whatever the sizes, then a paths case per size, then a crowd case per size:
// {100, 200} gives build, paths 100, paths 200, crowd 100, crowd 200.
void add_navigation_cases(const Options& o, std::vector<Case>& out) {
    std::vector<int> sizes = o.sizes.empty() ? std::vector<int>{200} : o.sizes;
    if (o.quick) sizes = {sizes.front()};
    {
        Case c;
        c.workload = "d";
        c.name = "navmesh_build";
        c.size = {{"extent", kExtent}, {"obstacles", kObstacles}};
        const bool one_core_too = !o.quick;
        c.run = [one_core_too] { return run_build(one_core_too); };
        // Asks for at least one polygon; the upper bound is just too high to matter.
        c.checks = {{"polygons", 1.0, 1e9}};
        out.push_back(std::move(c));
    }
    for (int n : sizes) {
        // The count is a divisor in the figures, so zero and negative sizes get no case.
        if (n <= 0) continue;
        const int warmup = o.quick ? 2 : 10;
        // A given --frames wins over quick, which then still shortens the warm-up.
        const int measured = o.frames ? o.frames : o.quick ? 5 : 100;
        Case c;
        c.workload = "d";
        c.name = "paths";
        c.size = {{"paths_per_frame", n}, {"warmup_frames", warmup}, {"frames", measured}};
        c.run = [n, warmup, measured] { return run_paths(n, warmup, measured); };
        // Up to one path in ten may end without a complete status.
        c.checks = {{"complete_share", 0.9, 1.0}};
        out.push_back(std::move(c));
    }
    for (int n : sizes) {
        if (n <= 0) continue;
        const int warmup = o.quick ? 5 : 50;
        const int measured = o.frames ? o.frames : o.quick ? 20 : 500;
        Case c;
        c.workload = "d";
        c.name = "crowd";
        c.size = {{"agents", n}, {"warmup_frames", warmup}, {"frames", measured}};
        c.run = [n, warmup, measured] { return run_crowd(n, warmup, measured); };
        // Min and max are both n, so a single agent off the mesh fails the run.
        c.checks = {{"agents_on_mesh", double(n), double(n)}};
        out.push_back(std::move(c));
    }
}

}  // namespace workloads
