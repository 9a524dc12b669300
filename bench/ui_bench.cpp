// UI and sound costs per frame: an immediate-mode screen, button presses through bound
// operations, many cross-fades, recorded UI sounds.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

// A heads-up display of the air-combat levels: six labels and two buttons a frame.
class BenchHud : public Behaviour {
public:
    // Rises when Resume reports a press, which changes the text of all six labels on later frames.
    int kills = 0;
    void on_update() override {
        Gui& gui = world().service<Gui>();
        // The second coordinate runs from 20 to 220 in steps of 40, which keeps the labels above
        // the buttons at 300 and 350.
        for (int i = 0; i < 6; ++i)
            gui.label({20, 20.0f + 40 * i, 200, 50}, "Kills " + std::to_string(kills + i));
        if (gui.button({250, 300, 300, 40}, "Resume")) ++kills;
        gui.button({250, 350, 300, 40}, "Main menu");
    }
};

class BenchTarget : public Behaviour {
public:
    int taps = 0;
    void Tap() { ++taps; }
    void Add(int n) { taps += n; }
    // Action::bind looks operations up by these strings, so they must match the ones used in
    // BM_ButtonPress.
    static void describe(Type<BenchTarget>& t) {
        t.op("Tap", &BenchTarget::Tap).op("Add", &BenchTarget::Add);
    }
};

}  // namespace

MS_REGISTER_TYPE(BenchHud);
MS_REGISTER_TYPE(BenchTarget);

// The timed step covers building the label strings as well as the Gui calls.
static void BM_GuiFrame(benchmark::State& state) {
    Log::set_stderr(false);
    World world;
    world.create_object("Hud").add_component<BenchHud>();
    for (auto _ : state) world.step(1.0f / 60.0f);
}
BENCHMARK(BM_GuiFrame);

// Compares nothing by itself: one press covers two operations bound by name and one plain lambda.
// If each runs once, taps grows by 1 + 2 + 1 = 4 per press.
static void BM_ButtonPress(benchmark::State& state) {
    World world;
    auto* target = world.create_object("GameManager").add_component<BenchTarget>();
    auto* b = world.create_object("Btn").add_component<Button>();
    b->add_click_action(Action::bind(*target, "Tap"));
    b->add_click_action(Action::bind(*target, "Add", Value(2)));
    // Captures a raw pointer to the component, so the target has to stay alive as long as the
    // button can be pressed.
    b->add_click_action([target] { ++target->taps; });
    for (auto _ : state) benchmark::DoNotOptimize(b->press());
}
BENCHMARK(BM_ButtonPress);

// A fade of 1e6 seconds at 60 steps a second needs about 60 million steps to finish, so the images
// stay mid-fade during the loop.
static void BM_CrossFades(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i)
        world.create_object("Img" + std::to_string(i))
            .add_component<Image>()
            ->cross_fade_alpha(0.0f, 1e6f);  // long enough never to end while measured
    for (auto _ : state) world.step(1.0f / 60.0f);
    // One item is one image in one step: 100 iterations over 1000 images count as 100,000, which
    // makes the rates of both sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrossFades)->Arg(10)->Arg(1000);

// The clip is built once before the loop and the world is never stepped, so the timing holds the
// play_ui call alone.
static void BM_PlayUiRecorded(benchmark::State& state) {
    World world;
    Sound& s = world.service<Sound>();
    const AudioClip click("click");
    for (auto _ : state) s.play_ui(click);
}
BENCHMARK(BM_PlayUiRecorded);

BENCHMARK_MAIN();
