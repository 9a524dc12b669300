// Frame-loop overhead of the engine core: behaviour updates, pending delayed calls and live
// sequences. Figures are per frame and per behaviour update.
#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace {

using namespace platform;

class Accumulator : public Behaviour {
public:
    float total = 0.0f;
    void on_update() override { total += world().clock().delta_time(); }
    void Noop() {}
    // Never finishes, so the number of live sequences stays constant while frames are timed. A
    // 0.05 s wait resumes about every third frame at 60 frames a second.
    Sequence ticker() {
        for (;;) co_await wait(0.05f);
    }
    static void describe(Type<Accumulator>& t) { t.op("Noop", &Accumulator::Noop); }
};

}  // namespace

MS_REGISTER_TYPE(Accumulator);

namespace {

// Needs at least one object when calls or sequences are requested, since both are dealt out
// round-robin modulo all.size().
void populate(World& world, int objects, int calls, int sequences) {
    std::vector<Accumulator*> all;
    for (int i = 0; i < objects; ++i)
        all.push_back(world.create_object("o").add_component<Accumulator>());
    // Staggered delays and periods keep the calls from all falling due together: i = 9 starts
    // after 0.02 s and repeats every 0.14 s.
    for (int i = 0; i < calls; ++i)
        all[i % all.size()]->invoke_repeating("Noop", 0.01f * (i % 7), 0.1f + 0.01f * (i % 5));
    for (int i = 0; i < sequences; ++i)
        all[i % all.size()]->start_sequence("tick", all[i % all.size()]->ticker());
    for (int i = 0; i < 100; ++i) world.step(1.0f / 60.0f);  // warm-up
}

void BM_BehaviourUpdates(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    populate(world, n, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) world.step(1.0f / 60.0f);
    // Divides by behaviours only, so the time spent on delayed calls and sequences is included in
    // the per-update figure.
    state.counters["ns_per_update"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The last two rows differ only in the added calls and sequences, so their gap is the cost of
// those.
BENCHMARK(BM_BehaviourUpdates)
    ->Args({1000, 0, 0})
    ->Args({10000, 0, 0})
    ->Args({10000, 1000, 1000})
    ->ArgNames({"objects", "calls", "sequences"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
