// Navigation costs: navmesh build time for a small and a level-sized floor, the crowd step of
// 200 agents (per frame and per agent-frame), and path queries between seeded random points.
//   nav_bench --benchmark_min_time=0.1
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/ShapeSource.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"

namespace {

using namespace platform;

// What a box collider gives the navmesh.
class BenchBox : public Component, public ShapeSource {
public:
    Vec3 size{1.0f};
    void append_world_triangles(std::vector<Vec3>& out) const override {
        // The bits of i pick the corner's signs: bit 0 for x, bit 1 for y, bit 2 for z. So i = 5
        // (binary 101) is +x, -y, +z, and kFaces relies on this numbering.
        const Vec3 h = size * 0.5f;
        Vec3 c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = object().transform_point(
                Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
        // Each row walks around its face's edge, which is why the first reads 0, 1, 3, 2: in the
        // order 0, 1, 2, 3 the two triangles would overlap instead of tiling the face.
        static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& f : kFaces) {
            // Both triangles share the diagonal from f[0] to f[2]. A box appends 12 triangles as
            // 36 loose vertices and leaves what is already in `out` alone.
            out.insert(out.end(), {c[f[0]], c[f[1]], c[f[2]]});
            out.insert(out.end(), {c[f[0]], c[f[2]], c[f[3]]});
        }
    }
};

void box(World& w, Vec3 at, Vec3 size, NavArea area) {
    SceneObject o = w.create_object("box");
    o.set_position(at);
    o.add_component<BenchBox>()->size = size;
    o.add_component<NavMeshSource>()->area = area;
}

// A square floor of `extent` units with box obstacles: 8 on the small level, 200 on the big one.
void level(World& w, float extent) {
    // Centred at -0.1 and 0.2 thick, the floor has its top at y = 0. The obstacles, 3 high and
    // centred at 1.5, stand exactly on it.
    box(w, {0, -0.1f, 0}, {extent, 0.2f, extent}, NavArea::Walkable);
    // The fixed seed repeats the same layout on every run, so timings of one build can be
    // compared.
    std::mt19937 rng(7);
    const int count = extent > 500.0f ? 200 : 8;
    // Obstacles stay inside the floor: at extent 200 a centre is at most 80 out and half a side
    // adds 8, against an edge at 100.
    std::uniform_real_distribution<float> pos(-0.4f * extent, 0.4f * extent);
    std::uniform_real_distribution<float> side(4.0f, extent > 500.0f ? 40.0f : 16.0f);
    for (int i = 0; i < count; ++i)
        box(w, {pos(rng), 1.5f, pos(rng)}, {side(rng), 3.0f, side(rng)}, NavArea::Obstacle);
}

Vec3 random_mesh_point(Navigation& nav, std::mt19937& rng, Vec3 around, float range) {
    // The range bounds x and z separately, so a range of 60 can give a point about 85 away along
    // the diagonal.
    std::uniform_real_distribution<float> d(-range, range);
    for (int tries = 0; tries < 100; ++tries) {
        Vec3 out;
        if (nav.sample_position(around + Vec3(d(rng), 0, d(rng)), 2.0f, 1, out)) return out;
    }
    // After 100 misses the caller gets the centre back, which has not been checked against the
    // mesh.
    return around;
}

void BM_NavmeshBuild(benchmark::State& state) {
    Log::set_stderr(false);
    World w;
    level(w, static_cast<float>(state.range(0)));
    Navigation& nav = w.service<Navigation>();
    NavMeshSettings settings;
    settings.partition = static_cast<NavPartition>(state.range(1));
    nav.set_settings(settings);
    for (auto _ : state) {
        // Without this, every rebuild after the first could be answered from the cache and the
        // loop would no longer time a build.
        Navigation::clear_cache();
        nav.rebuild();
    }
    // Read after the loop, so the counters describe the last build and are not averages.
    const NavBuildInfo& info = nav.build_info();
    state.counters["tiles"] = info.tiles;
    state.counters["polygons"] = info.polygons;
    state.counters["cell_size"] = info.cell_size;
}
// Second argument: partition 0 watershed (the default), 1 monotone, 2 layers.
BENCHMARK(BM_NavmeshBuild)
    ->ArgsProduct({{200, 2000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();  // tiles build on worker threads

void BM_NavmeshFromCache(benchmark::State& state) {
    Log::set_stderr(false);
    World w;
    level(w, static_cast<float>(state.range(0)));
    Navigation& nav = w.service<Navigation>();
    // This untimed build fills the cache; the world does not change afterwards, so the timed
    // rebuilds ask for the same mesh.
    nav.rebuild();
    for (auto _ : state) nav.rebuild();
}
BENCHMARK(BM_NavmeshFromCache)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// 200 agents walking to random points up to 60 units away; each gets a new one on arrival.
void BM_Crowd200(benchmark::State& state) {
    Log::set_stderr(false);
    constexpr int kAgents = 200;
    const float extent = static_cast<float>(state.range(0));
    World w;
    level(w, extent);
    Navigation& nav = w.service<Navigation>();
    std::mt19937 rng(11);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        SceneObject o = w.create_object("agent");
        o.set_position(random_mesh_point(nav, rng, Vec3(0.0f), 0.45f * extent));
        agents.push_back(o.add_component<NavMeshAgent>());
    }
    auto retarget = [&] {
        // The pending check comes before the distance, so an agent still waiting for a path is not
        // taken for one that has arrived.
        for (NavMeshAgent* a : agents)
            if (!a->has_path() || (!a->path_pending() && a->remaining_distance() < 1.0f))
                a->set_destination(random_mesh_point(nav, rng, a->object().position(), 60.0f));
    };
    // One simulated second of warm-up gets the agents under way and keeps their first path
    // requests out of the timing.
    for (int i = 0; i < 60; ++i) {
        retarget();
        w.step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        // Picking targets samples the mesh up to 100 times per agent, so it is kept off the clock.
        state.PauseTiming();
        retarget();
        state.ResumeTiming();
        w.step(1.0f / 60.0f);
    }
    // The inverted rate gives time per agent per frame: a 1 ms step with 200 agents shows as 5 us.
    state.counters["agent_frame"] = benchmark::Counter(
        kAgents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Crowd200)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// 200 path queries per iteration between seeded random mesh points anywhere on the level.
void BM_Paths200(benchmark::State& state) {
    Log::set_stderr(false);
    constexpr int kPaths = 200;
    const float extent = static_cast<float>(state.range(0));
    World w;
    level(w, extent);
    Navigation& nav = w.service<Navigation>();
    std::mt19937 rng(5);
    // Drawn before the loop, so sampling is not timed and each iteration repeats the same 200
    // pairs.
    std::vector<std::pair<Vec3, Vec3>> ends;
    for (int i = 0; i < kPaths; ++i)
        ends.emplace_back(random_mesh_point(nav, rng, Vec3(0.0f), 0.45f * extent),
                          random_mesh_point(nav, rng, Vec3(0.0f), 0.45f * extent));
    std::vector<Vec3> corners;
    int complete = 0;
    for (auto _ : state)
        for (const auto& [a, b] : ends)
            complete += nav.calculate_path(a, b, 1, corners) == NavPathStatus::Complete;
    state.counters["path"] = benchmark::Counter(
        kPaths, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The sum runs over all iterations, so it is divided by iterations times 200: 1,900 complete
    // paths in 10 iterations give 0.95.
    state.counters["complete_share"] =
        static_cast<double>(complete) / (static_cast<double>(state.iterations()) * kPaths);
}
BENCHMARK(BM_Paths200)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
