// c. overlap queries: 10,000 static 2 × 2 × 2 boxes spread uniformly (seeded) over a
// 2,000 × 2,000 square, all on one layer; M searcher objects (no collider of their own) move at
// 5 units/s and run, every physics frame, an overlap sphere of radius 200 on that layer keeping
// at most K results. About 300 boxes lie within reach of a searcher away from the edges.
//
// Each run first times the world without searchers (the step cost at M = 0), then adds the
// searchers and times it again: us_per_query = (frame with M − frame without) / M, which is
// everything a game pays per query (the call, the result list, the moves). us_per_query_direct
// is the query call alone, timed around it.
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "workloads.h"

namespace workloads {

namespace {

using namespace platform;

constexpr int kBoxes = 10000;
constexpr float kArea = 2000.0f;
constexpr int kBoxLayer = 9;
constexpr float kSearchRadius = 200.0f;
constexpr float kSearcherSpeed = 5.0f;  // units per second
constexpr int kWarmupFrames = 10;
constexpr int kMeasuredFrames = 200;

class Searcher : public Behaviour {
public:
    Vec3 velocity{0.0f};
    size_t max_results = 32;
    Physics* physics = nullptr;
    // What the queries gave.
    int64_t queries = 0;
    int64_t results = 0;
    double query_s = 0.0;

    void on_fixed_update() override {
        SceneObject o = object();
        Vec3 p = o.position() + velocity * world().clock().delta_time();
        // Bounce off the edges of the square.
        for (int axis : {0, 2}) {
            if (p[axis] < 0.0f || p[axis] > kArea) {
                velocity[axis] = -velocity[axis];
                p[axis] = std::clamp(p[axis], 0.0f, kArea);
            }
        }
        o.set_position(p);
        const auto t0 = SteadyClock::now();
        const std::vector<Collider*> hits =
            physics->overlap_sphere(p, kSearchRadius, 1u << kBoxLayer, max_results);
        query_s += seconds_since(t0);
        ++queries;
        results += static_cast<int64_t>(hits.size());
    }
};

Figures run_overlap(int boxes, int searchers, size_t max_results, int warmup, int measured) {
    World world(1);
    Random rng(7);
    for (int i = 0; i < boxes; ++i) {
        SceneObject o = world.create_object("Box");
        o.set_layer(kBoxLayer);
        o.set_position(Vec3(rng.range(0.0f, kArea), 1.0f, rng.range(0.0f, kArea)));
        o.add_component<BoxCollider>()->size = Vec3(2.0f);
    }
    Physics& physics = world.service<Physics>();
    physics.sync_transforms();

    Figures f;
    run_frames(world, warmup);
    const double base_us = time_frames(world, measured);
    f.add("m0_us_per_frame", base_us);
    if (searchers == 0) return f;

    std::vector<Searcher*> all;
    for (int i = 0; i < searchers; ++i) {
        SceneObject o = world.create_object("Searcher");
        o.set_position(Vec3(rng.range(0.0f, kArea), 1.0f, rng.range(0.0f, kArea)));
        Searcher* s = o.add_component<Searcher>();
        const float heading = rng.range(0.0f, 6.2831853f);
        s->velocity = Vec3(std::cos(heading), 0.0f, std::sin(heading)) * kSearcherSpeed;
        s->max_results = max_results;
        s->physics = &physics;
        all.push_back(s);
    }
    run_frames(world, warmup);
    for (Searcher* s : all) s->queries = s->results = 0, s->query_s = 0.0;
    const double us = time_frames(world, measured);

    int64_t queries = 0, results = 0;
    double query_s = 0.0;
    for (const Searcher* s : all)
        queries += s->queries, results += s->results, query_s += s->query_s;
    // How many boxes a query has in reach (what it must look at before it keeps its K).
    int64_t in_reach = 0;
    const int samples = std::min<int>(searchers, 100);
    for (int i = 0; i < samples; ++i)
        in_reach += static_cast<int64_t>(
            physics.overlap_sphere(all[i]->object().position(), kSearchRadius, 1u << kBoxLayer)
                .size());

    f.add("us_per_frame", us);
    f.add("us_per_query", (us - base_us) / searchers);
    f.add("us_per_query_direct", query_s / static_cast<double>(queries) * 1e6);
    f.add("queries_per_frame", static_cast<double>(queries) / measured);
    f.add("results_mean", static_cast<double>(results) / static_cast<double>(queries));
    f.add("in_reach_mean", static_cast<double>(in_reach) / samples);
    return f;
}

}  // namespace

void add_overlap_cases(const Options& o, std::vector<Case>& out) {
    std::vector<int> ms = o.sizes.empty() ? std::vector<int>{0, 100, 1000} : o.sizes;
    std::vector<int> ks = o.max_results ? std::vector<int>{o.max_results} : std::vector<int>{32, 1};
    if (o.quick) {
        ms = {o.sizes.empty() ? 100 : o.sizes.front()};
        ks = {ks.front()};
    }
    const int warmup = o.quick ? 1 : kWarmupFrames;
    const int measured = o.frames ? o.frames : o.quick ? 5 : kMeasuredFrames;
    // The smoke run only checks that everything works: a tenth of the boxes sets up faster.
    const int boxes = o.quick ? kBoxes / 10 : kBoxes;
    bool zero_done = false;
    for (int k : ks)
        for (int m : ms) {
            if (m < 0 || (m == 0 && zero_done)) continue;
            Case c;
            c.workload = "c";
            c.name = "overlap_queries";
            c.size = {{"searchers", m}, {"boxes", boxes}, {"frames", measured}};
            if (m > 0) {
                c.size.insert(c.size.begin() + 1, {"max_results", k});
                if (k == 32) c.goals = {{"us_per_query", 14.0}};
                c.checks = {{"queries_per_frame", double(m), double(m)},
                            {"results_mean", 1.0, double(k)}};
            }
            zero_done = zero_done || m == 0;
            c.run = [boxes, m, k, warmup, measured] {
                return run_overlap(boxes, m, static_cast<size_t>(k), warmup, measured);
            };
            out.push_back(std::move(c));
        }
}

}  // namespace workloads
