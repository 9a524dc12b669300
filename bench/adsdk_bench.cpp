// What the simulated ad SDKs cost a frame.
// idle_frame: one world frame with the three SDKs present and nothing queued (every frame of a
//   normal run).
// rewarded_cycle: ad network A's rewarded video from create to closed, zero latencies: create,
//   load, one frame, show, one frame (opening, earned, closed), destroy.
// dispatch_events/N: N event strings injected into ad network B and delivered in one frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

using namespace platform;

constexpr float kFrame_s = 1.0f / 60.0f;

void idle_frame(benchmark::State& state) {
    World world;
    world.service<AdSdkA>();
    world.service<AdSdkB>();
    world.service<AdSdkC>().initialize("bench-game", true);
    world.step(kFrame_s);
    for (auto _ : state) world.step(kFrame_s);
}
BENCHMARK(idle_frame);

void rewarded_cycle(benchmark::State& state) {
    World world;
    AdSdkA& sdk = world.service<AdSdkA>();
    sdk.set_load_latency(AdKind::Rewarded, 0.0f);
    sdk.set_show_timing(0.0f, 0.0f);
    sdk.set_record_limit(64);
    const AdRequest request{{"bench-device"}};
    int earned = 0;
    RewardedHandlers h;
    h.earned_reward = [&](const AdReward&) { ++earned; };
    for (auto _ : state) {
        RewardedAd ad = sdk.create_rewarded("bench-unit", h);
        sdk.load_rewarded(ad, request);
        world.step(kFrame_s);
        sdk.show_rewarded(ad);
        world.step(kFrame_s);
        sdk.destroy_rewarded(ad);
    }
    if (earned != static_cast<int>(state.iterations())) state.SkipWithError("a reward was lost");
}
BENCHMARK(rewarded_cycle);

void dispatch_events(benchmark::State& state) {
    Log::set_stderr(false);
    World world;
    world.create_object("Listener");
    AdSdkB& sdk = world.service<AdSdkB>();
    sdk.set_record_limit(64);
    size_t heard = 0;
    sdk.set_event_listener("Listener", [&](const std::string&) { ++heard; });
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) sdk.inject_event("REWARDAPPROVEDINFO|10");
        world.step(kFrame_s);
    }
    state.SetItemsProcessed(state.iterations() * n);
    if (heard != static_cast<size_t>(state.iterations() * n)) state.SkipWithError("events lost");
    Log::set_stderr(true);
}
BENCHMARK(dispatch_events)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
