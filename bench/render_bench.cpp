// Frames per second of the level view, and what a frame costs by part. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/h-render-rel/bench/render_bench
// Under Xvfb, OpenGL is Mesa's llvmpipe (software), so the numbers are a floor, not a target.
// The game's own logic (World::step) is measured apart from the drawing. The autoplay bot plays
// (it walks, shoots and fires missiles), so shots, smoke, sparks and explosions are on screen
// beside the sky, the sun's shadow map, the pickups' glow and the minimap. Counters: draw calls
// and triangles of the last frame, the shadow pass's time (BM_ShadowPass waits for the GPU around
// it), and the milliseconds spent reading the level's models.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/AutoplayBot.h"
#include "app/window/ModelCache.h"
#include "app/window/SceneRenderer.h"
#include "app/window/SceneView.h"
#include "app/window/UiLayout.h"
#include "app/window/WindowSession.h"
#include "platform/app/App.h"
#include "platform/app/DeploymentConfig.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace {

std::unique_ptr<frontend::WindowSession> g_session;
std::unique_ptr<app::AutoplayBot> g_bot;
std::filesystem::path g_data;

/// The level in robot-challenge mode, play started (4 s in), in a 1280 x 720 window.
frontend::WindowSession* session() {
    if (g_session) return g_session.get();
    platform::Log::set_stderr(false);
    platform::TypeRegistry::reset_statics();
    g_data = std::filesystem::temp_directory_path() / ("mechashift-render-bench-" + std::to_string(::getpid()));
    frontend::WindowOptions o;
    o.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
    o.assets_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "assets";
    o.data_dir = g_data;
    o.mode = 2;
    o.level = 4;
    o.character = 1;
    o.dt_s = 1.0f / 60.0f;
    o.vsync = false;
    o.open_urls = false;
    o.setup = [](platform::World& w) {
        w.service<platform::App>().use_config(platform::DeploymentConfig::from_json_text(
            R"({"application_id": "com.mechashift.bench", "internet_check_url": "http://127.0.0.1:1/"})"));
    };
    o.autoplay = [](platform::World& w) {
        if (!g_bot) g_bot = std::make_unique<app::AutoplayBot>(w);
        g_bot->think();
    };
    auto s = std::make_unique<frontend::WindowSession>(o);
    if (s->open() != frontend::kWindowOk) return nullptr;
    for (int i = 0; i < 240; ++i) s->frame();  // past the intro
    g_session = std::move(s);
    return g_session.get();
}

void BM_LevelFrame(benchmark::State& state) {
    auto* s = session();
    if (!s) return state.SkipWithError("no display: run under xvfb-run -a");
    double step_ms = 0.0, draw_calls = 0.0, triangles = 0.0, billboards = 0.0;
    for (auto _ : state) {
        s->frame();
        step_ms += s->last_timing().step_ms;
        const frontend::RenderStats& r = s->scene_renderer().stats();
        draw_calls += r.draw_calls + r.shadow_draw_calls;
        triangles += static_cast<double>(r.triangles);
        billboards += static_cast<double>(s->scene_frame().billboards.size() + s->scene_frame().streaks.size());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["step_ms"] = step_ms / n;
    state.counters["draw_calls"] = draw_calls / n;
    state.counters["triangles"] = triangles / n;
    state.counters["effects"] = billboards / n;
    state.counters["model_load_ms"] = s->models().load_ms();
    state.counters["models"] = static_cast<double>(s->models().loaded());
}
// A fixed count of 1/60 s frames, so every run measures the same stretch of play (the level's
// countdown ends the play after two minutes of game time).
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

void BM_WorldStepOnly(benchmark::State& state) {
    auto* s = session();
    if (!s) return state.SkipWithError("no display: run under xvfb-run -a");
    for (auto _ : state) s->world().step(1.0f / 60.0f);
}
BENCHMARK(BM_WorldStepOnly)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(600);

void BM_DrawOnly(benchmark::State& state) {
    auto* s = session();
    if (!s) return state.SkipWithError("no display: run under xvfb-run -a");
    for (auto _ : state) s->draw_only();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShadowPass(benchmark::State& state) {
    auto* s = session();
    if (!s) return state.SkipWithError("no display: run under xvfb-run -a");
    s->scene_renderer().measure_passes = true;
    double shadow_ms = 0.0;
    for (auto _ : state) {
        s->draw_only();
        shadow_ms += s->scene_renderer().stats().shadow_ms;
    }
    s->scene_renderer().measure_passes = false;
    state.counters["shadow_ms"] = shadow_ms / static_cast<double>(state.iterations());
    state.counters["shadow_draw_calls"] = s->scene_renderer().stats().shadow_draw_calls;
}
BENCHMARK(BM_ShadowPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

void BM_DrawWithoutShadows(benchmark::State& state) {
    auto* s = session();
    if (!s) return state.SkipWithError("no display: run under xvfb-run -a");
    s->scene_renderer().shadows = false;
    for (auto _ : state) s->draw_only();
    s->scene_renderer().shadows = true;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawWithoutShadows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with every item its own draw call, as before opaque items were merged.
void BM_DrawOneByOne(benchmark::State& state) {
    auto* s = session();
    if (!s) return state.SkipWithError("no display: run under xvfb-run -a");
    s->scene_renderer().merge = false;
    for (auto _ : state) s->draw_only();
    state.counters["draw_calls"] = s->scene_renderer().stats().draw_calls + s->scene_renderer().stats().shadow_draw_calls;
    s->scene_renderer().merge = true;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SceneViewBuild(benchmark::State& state) {
    auto* s = session();
    if (!s) return state.SkipWithError("no display: run under xvfb-run -a");
    frontend::SceneView view;
    frontend::SceneFrame frame;
    for (auto _ : state) {
        view.build(s->world(), frame);
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["items"] = static_cast<double>(frame.items.size());
}
BENCHMARK(BM_SceneViewBuild)->Unit(benchmark::kMicrosecond);

void BM_UiLayout(benchmark::State& state) {
    auto* s = session();
    if (!s) return state.SkipWithError("no display: run under xvfb-run -a");
    for (auto _ : state) {
        frontend::UiFrame f = frontend::build_ui(s->world(), 1280, 720, frontend::estimate_text);
        benchmark::DoNotOptimize(f.elements.data());
    }
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bot.reset();  // it holds the session's world
    g_session.reset();
    std::error_code ec;
    if (!g_data.empty()) std::filesystem::remove_all(g_data, ec);
    platform::Log::set_stderr(true);
    return 0;
}
