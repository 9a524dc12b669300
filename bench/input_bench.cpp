// Cost of virtual input: the per-frame latch with a touch layer on screen, and the queries that
// behaviours make every frame (by name).
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchJoystick.h"

namespace {

using namespace platform;

// A frame of an otherwise empty world with a touch overlay of `buttons` buttons and 2 joysticks.
void BM_FrameWithTouchLayer(benchmark::State& state) {
    Log::set_stderr(false);
    World world(1);
    const int buttons = static_cast<int>(state.range(0));
    const char* keys[] = {"E", "T", "F", "I", "M", "U", "LeftShift", "1"};
    for (int i = 0; i < buttons; ++i) {
        auto* b = world.create_object("b").add_component<TouchButton>();
        b->key = keys[i % 8];
        if (i % 4 == 0) b->button = "Fire1";
    }
    auto* stick = world.create_object("j").add_component<TouchJoystick>();
    world.create_object("rig").add_component<TouchJoystick>()->layer = "rig";
    stick->set_stick({0.5f, 0.5f});
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(world.service<Input>().get_axis("Horizontal"));
    }
    state.SetLabel("per frame");
}
BENCHMARK(BM_FrameWithTouchLayer)->Arg(0)->Arg(16)->Arg(64);

// The queries of one busy frame: 100 behaviours each asking for two keys, a button and two axes.
void BM_QueriesOfABusyFrame(benchmark::State& state) {
    Log::set_stderr(false);
    World world(1);
    Input& in = world.service<Input>();
    in.set_key("E", true);
    world.step(1.0f / 60.0f);
    for (auto _ : state) {
        int n = 0;
        float sum = 0.0f;
        for (int i = 0; i < 100; ++i) {
            n += in.get_key_down("E") + in.get_key("LeftShift") + in.get_button("Fire1");
            sum += in.get_axis("Horizontal") + in.get_axis("Vertical");
        }
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_QueriesOfABusyFrame);

}  // namespace

BENCHMARK_MAIN();
