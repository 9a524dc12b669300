// The menu scene "MainMenu" headless: the time to load it into a fresh run, and the cost of one
// menu frame (world step and the run's bookkeeping) with the main menu and the daily-reward
// panel up. Goals: a load within 20 ms and a frame within 20 us.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/HeadlessRun.h"
#include "platform/core/World.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

app::RunSetup menu_setup() {
    app::RunSetup s;
    s.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
    return s;
}

std::unique_ptr<app::HeadlessRun> start_run() {
    std::string error;
    auto run = app::HeadlessRun::start(menu_setup(), error);
    if (run) {
        run->store().set_int("MMValue", 1);  // a returning player: the menu panel is up
        run->store().save();
    }
    return run;
}

void BM_LoadMainMenu(benchmark::State& state) {
    platform::Log::set_stderr(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto run = start_run();
        state.ResumeTiming();
        std::string error;
        if (!run || run->load("MainMenu", error) != app::HeadlessRun::LoadOutcome::Loaded)
            state.SkipWithError("MainMenu did not load");
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadMainMenu)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    platform::Log::set_stderr(false);
    auto run = start_run();
    std::string error;
    if (!run || run->load("MainMenu", error) != app::HeadlessRun::LoadOutcome::Loaded) {
        state.SkipWithError("MainMenu did not load");
        return;
    }
    for (int i = 0; i < 3; ++i) run->step();  // past the first frames' starts
    if (!run->world().find_path("Canvas/MainMenu").active_in_hierarchy()) {
        state.SkipWithError("the main-menu panel is not up");
        return;
    }
    for (auto _ : state) run->step();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
