// a. behaviours: N objects with one behaviour each, whose update adds the frame delta to a
// member float. What is left per update is the world's walk of its update list and the call.
#include <cmath>

#include "platform/core/World.h"
#include "workloads.h"

namespace workloads {

namespace {

using namespace platform;

class Ticker : public Behaviour {
public:
    float elapsed_s = 0.0f;
    void on_update() override { elapsed_s += world().clock().delta_time(); }
};

Figures run_behaviours(int n, int warmup, int measured) {
    World world(1);
    std::vector<Ticker*> tickers;
    tickers.reserve(n);
    for (int i = 0; i < n; ++i)
        tickers.push_back(world.create_object("Ticker").add_component<Ticker>());
    run_frames(world, warmup);
    const double frame_us = time_frames(world, measured);

    // Every behaviour must have run every frame, or the figure means nothing.
    const float want = kFrame_s * static_cast<float>(warmup + measured);
    int wrong = 0;
    for (const Ticker* t : tickers)
        if (std::abs(t->elapsed_s - want) > 1e-3f * want) ++wrong;

    Figures f;
    f.add("us_per_frame", frame_us);
    f.add("ns_per_update", frame_us * 1e3 / n);
    f.add("wrong_totals", wrong);
    return f;
}

}  // namespace

void add_behaviour_cases(const Options& o, std::vector<Case>& out) {
    std::vector<int> sizes = o.sizes.empty() ? std::vector<int>{1000, 10000} : o.sizes;
    if (o.quick) sizes = {sizes.front()};
    const int warmup = o.quick ? 5 : 100;
    const int measured = o.frames ? o.frames : o.quick ? 20 : 1000;
    for (int n : sizes) {
        if (n <= 0) continue;
        Case c;
        c.workload = "a";
        c.name = "behaviours";
        c.size = {{"n", n}, {"warmup_frames", warmup}, {"frames", measured}};
        c.goals = {{"ns_per_update", 5.0}};
        c.checks = {{"wrong_totals", 0.0, 0.0}};
        c.run = [n, warmup, measured] { return run_behaviours(n, warmup, measured); };
        out.push_back(std::move(c));
    }
}

}  // namespace workloads
