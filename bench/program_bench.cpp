// The program's headless side on the shipped level scene "GamePlay" (mode 2, level 1, played by
// the autoplay bot): cost of a frame (bot + world step + the run's bookkeeping), mean and
// percentiles, and the speed-up over real time; the time to load the scene; the peak resident
// memory of a level run. The goal is a frame within 1% of the 60 Hz budget (167 us).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/HeadlessRun.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"

namespace {

using Clock = std::chrono::steady_clock;

app::RunSetup level_setup() {
    app::RunSetup s;
    s.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
    return s;
}

std::unique_ptr<app::HeadlessRun> start_level() {
    std::string error;
    auto run = app::HeadlessRun::start(level_setup(), error);
    Preferences& p = Preferences::Instance();
    p.GameMode(2);
    p.Level(1);
    p.Itemselected(1);
    if (!run || run->load("GamePlay", error) != app::HeadlessRun::LoadOutcome::Loaded)
        return nullptr;
    return run;
}

bool level_over() {
    const MyGameManager* gm = MyGameManager::Instance.get();
    return gm && (gm->GameOver.active_in_hierarchy() || gm->LevelComplete.active_in_hierarchy());
}

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// One whole level per iteration, every frame timed on its own.
void BM_LevelFrame(benchmark::State& state) {
    platform::Log::set_stderr(false);
    std::vector<double> us;
    double simulated_s = 0.0, wall_s = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = start_level();
        if (!run) {
            state.SkipWithError("GamePlay did not load");
            return;
        }
        app::AutoplayBot bot(run->world());
        state.ResumeTiming();
        const auto level_start = Clock::now();
        while (!level_over() && run->frames() < 20000) {
            const auto t0 = Clock::now();
            bot.think();
            run->step();
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        wall_s += std::chrono::duration<double>(Clock::now() - level_start).count();
        simulated_s += run->simulated_s();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    std::sort(us.begin(), us.end());
    auto pct = [&](double p) { return us[std::min(us.size() - 1, size_t(p * us.size()))]; };
    state.counters["frames"] = static_cast<double>(us.size());
    state.counters["mean_us"] = std::accumulate(us.begin(), us.end(), 0.0) / us.size();
    state.counters["p50_us"] = pct(0.50);
    state.counters["p99_us"] = pct(0.99);
    state.counters["max_us"] = us.back();
    state.counters["speedup_x"] = simulated_s / wall_s;
    state.counters["peak_rss_MB"] = peak_rss_mb();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loading "GamePlay" into a fresh run (settings store, world and services already made).
void BM_LoadGamePlay(benchmark::State& state) {
    platform::Log::set_stderr(false);
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        auto run = app::HeadlessRun::start(level_setup(), error);
        Preferences::Instance().GameMode(2);
        state.ResumeTiming();
        if (run->load("GamePlay", error) != app::HeadlessRun::LoadOutcome::Loaded)
            state.SkipWithError("GamePlay did not load");
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGamePlay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
