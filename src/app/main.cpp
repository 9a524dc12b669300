// mechashift: the program. Plays a level headless with the autoplay bot, runs scenarios, checks
// scene files and runs the engine demo. docs/program.md describes every command.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/AutoplayBot.h"
#include "app/HeadlessRun.h"
#include "app/MenuServices.h"
#include "app/PlayCommand.h"
#include "app/ScenarioRunner.h"
#include "app/window/WindowApp.h"
#include "platform/app/DeploymentConfig.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"

namespace {

constexpr int kUsage = 2;

// CLI11's Range lets "nan" through (every comparison with it is false), and its unsigned
// conversion wraps "-1" and numbers beyond 2^64 instead of refusing them.
const CLI::Validator kFinite(
    [](std::string& s) {
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        return end != s.c_str() && *end == '\0' && std::isfinite(d) ? std::string()
                                                                    : "not a finite number: " + s;
    },
    "FINITE");
const CLI::Validator kUnsigned64(
    [](std::string& s) {
        uint64_t v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && end == s.data() + s.size()
                   ? std::string()
                   : "not a whole number from 0 to 18446744073709551615: " + s;
    },
    "UINT64");

// What the window front end needs to start a play; the data folder is already decided.
struct WindowPlay {
    app::PlayOptions play;
    bool autoplay = false;
};

// Plays in a window. With no display (or no OpenGL 3.3) it says so in one line and falls back
// to the headless autoplay report. Interactive play keeps the player's own data folder; a window
// that autoplays gets a temporary one, like every headless run (see main below).
int start_window(const WindowPlay& w) {
    frontend::WindowOptions o;
    o.scenes_dir = w.play.run.scenes_dir;
    if (w.play.run.data_dir) o.data_dir = *w.play.run.data_dir;
    o.scene = w.play.scene;
    o.mode = w.play.mode;
    o.level = w.play.level;
    o.character = w.play.character;
    o.seed = w.play.run.seed;
    // The menu scene's services, which a run straight into a level needs; they survive loads.
    o.setup = [](platform::World& world) { app::provide_menu_services(world); };
    if (w.autoplay) {
        auto bot = std::make_shared<std::unique_ptr<app::AutoplayBot>>();
        o.autoplay = [bot](platform::World& world) {
            if (!*bot) *bot = std::make_unique<app::AutoplayBot>(world);
            (*bot)->think();
        };
    }
    const int rc = frontend::run_window(o);
    if (rc != frontend::kWindowNoDisplay) return rc == frontend::kWindowOk ? 0 : 1;
    std::fprintf(stderr, "mechashift: no display for a window; playing headless with the "
                         "autoplay bot instead\n");
    app::PlayOptions headless = w.play;
    if (!w.autoplay) headless.run.data_dir.reset();  // a demo run never touches the save
    return app::run_play(headless, std::cout, std::cerr);
}

int run_demo(app::RunSetup setup, float seconds) {
    setup.menu_services = false;  // the demo is not a game scene
    std::string error;
    auto run = app::HeadlessRun::start(setup, error);
    if (!run) {
        std::fprintf(stderr, "mechashift demo: %s\n", error.c_str());
        return kUsage;
    }
    if (run->load((setup.scenes_dir / "Demo.scene.json").string(), error) !=
        app::HeadlessRun::LoadOutcome::Loaded) {
        std::fprintf(stderr, "mechashift demo: %s\n", error.c_str());
        return 1;
    }
    const int64_t frames =
        static_cast<int64_t>(std::ceil(seconds / static_cast<double>(setup.dt_s) - 1e-6));
    for (int64_t i = 0; i < frames; ++i)
        if (run->step() != app::HeadlessRun::Stop::None) break;
    std::printf("demo: %lld frames, %.2f s of game time, %zu objects at the end\n",
                static_cast<long long>(run->frames()), run->world().clock().time(),
                run->world().object_count());
    return 0;
}

int run_check(const app::RunSetup& setup) {
    platform::Log::set_stderr(false);
    std::string error;
    auto run = app::HeadlessRun::start(setup, error);
    if (!run) {
        std::fprintf(stderr, "mechashift check-scenes: %s\n", error.c_str());
        return kUsage;
    }
    std::vector<std::string> warnings;
    const auto errors = run->world().service<platform::SceneManager>().check_all(&warnings);
    for (const auto& w : warnings) std::printf("warning: %s\n", w.c_str());
    for (const auto& e : errors) std::printf("error: %s\n", e.to_string().c_str());
    std::printf("check-scenes: %zu error(s) in %s\n", errors.size(),
                setup.scenes_dir.string().c_str());
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"mechashift: a transforming-robot action game"};
    cli.require_subcommand(0, 1);
    cli.fallthrough();  // the global options may follow the command
    std::string scenes_flag, config_flag;
    bool verbose = false;
    cli.add_option("--scenes-dir", scenes_flag, "Folder with the scene files and build.json")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--config", config_flag,
                   "Deployment config file (default: config/deployment.json beside the program)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--verbose", verbose,
                 "Show the game's info lines on stderr too (warnings and errors always show)");
    bool headless_flag = false;
    cli.add_flag("--headless", headless_flag,
                 "With no command: play level 1 headless with the autoplay bot, no window");

    app::RunSetup setup;
    std::string data_flag;

    auto* demo = cli.add_subcommand("demo", "Run the engine demo headless and print what happened");
    float demo_seconds = 4.0f;
    demo->add_option("--dt", setup.dt_s, "Seconds per frame")
        ->check(kFinite)
        ->check(CLI::Range(0.001f, 0.1f));
    demo->add_option("--seconds", demo_seconds, "Seconds to run")
        ->check(kFinite)
        ->check(CLI::Range(0.0f, 3600.0f));

    auto* check = cli.add_subcommand(
        "check-scenes", "Load and validate every scene and template; exit 1 on errors");

    auto* run = cli.add_subcommand(
        "run",
        "Run a scenario: one JSON line per check, then 'N passed, M failed'; "
        "exit 1 on a failed check, 2 on a malformed scenario, 3 when unfinished");
    std::string scenario_file;
    bool hash = false;
    run->add_option("scenario", scenario_file, "Scenario file (JSON; docs/scenarios.md)")
        ->required()
        ->check(CLI::ExistingFile);
    run->add_option("--data-dir", data_flag,
                    "Data folder for the run (default: a fresh temporary folder)");
    run->add_flag("--hash", hash, "Print a digest of every frame's state before the summary");

    auto* play = cli.add_subcommand(
        "play", "Play one level headless with the autoplay bot and report how it went");
    app::PlayOptions po;
    bool autoplay = false, window = false;
    play->add_option("--mode", po.mode,
                     "Game mode: 1 free roam, 2 robot challenge, 3 bike, 4 tank, 5 jet, 6 ship")
        ->required()
        ->check(CLI::Range(1, 6));
    play->add_option("--level", po.level, "Level, from 1")->required()->check(CLI::Range(1, 1000));
    play->add_option("--character", po.character, "Character, 1 to 5")
        ->required()
        ->check(CLI::Range(1, 5));
    play->add_flag("--autoplay", autoplay, "Let the autoplay bot play");
    play->add_option("--seed", setup.seed, "Seed of the run's random numbers")->check(kUnsigned64);
    play->add_option("--dt", setup.dt_s, "Seconds per frame (default 1/60)")
        ->check(kFinite)
        ->check(CLI::Range(0.001f, 0.1f));
    play->add_option("--data-dir", data_flag,
                     "Data folder (default: a fresh temporary folder when autoplaying)");
    play->add_option("--scene", po.scene, "Level scene: a build-list name or a scene file")
        ->capture_default_str();
    play->add_flag("--window", window, "Play in a window instead of headless");
    play->add_flag("--hash", hash, "Print a digest of every frame's state");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : kUsage;
    }

    // Without the bot somebody has to be at the controls: that is a window.
    if (*play && !autoplay) window = true;

    std::optional<std::filesystem::path> scenes_dir =
        scenes_flag.empty()
            ? platform::SceneManager::find_scenes_dir(std::filesystem::path(argv[0]))
            : std::optional<std::filesystem::path>(scenes_flag);
    if (!scenes_dir) {
        std::fprintf(
            stderr,
            "mechashift: no scenes folder found beside the program; give one with --scenes-dir\n");
        return kUsage;
    }
    std::optional<std::filesystem::path> config =
        config_flag.empty()
            ? platform::DeploymentConfig::find_default_file(std::filesystem::path(argv[0]))
            : std::optional<std::filesystem::path>(config_flag);
    platform::DeploymentConfig::set_default_file(config);

    setup.scenes_dir = *scenes_dir;
    if (!data_flag.empty()) setup.data_dir = std::filesystem::path(data_flag);
    setup.hash = hash;
    platform::Log::set_stderr_level(verbose ? platform::LogLevel::Info
                                            : platform::LogLevel::Warning);

    if (*check) return run_check(setup);
    if (*run) {
        app::ScenarioRunner::Options o;
        o.scenes_dir = setup.scenes_dir;
        o.data_dir = setup.data_dir;
        o.hash = hash;
        app::ScenarioRunner runner(o, std::cout, std::cerr);
        return runner.run_file(scenario_file);
    }
    if (*play) {
        po.run = setup;
        if (window) {
            WindowPlay w{po, autoplay};
            // Interactive play saves into the player's own folder.
            if (!autoplay && !w.play.run.data_dir)
                w.play.run.data_dir = platform::SettingsStore::default_data_dir();
            return start_window(w);
        }
        return app::run_play(po, std::cout, std::cerr);
    }
    if (*demo) {
        platform::Log::set_stderr_level(
            platform::LogLevel::Info);  // the demo tells its story in the log
        return run_demo(setup, demo_seconds);
    }
    // No command: the game in a window, on the player's own save. Until the menu scenes exist it
    // opens the level scene in mode 2, level 1, with character 1.
    po.run = setup;
    WindowPlay w{po, headless_flag};
    w.play.mode = 2;
    w.play.level = 1;
    w.play.character = 1;
    if (headless_flag) return app::run_play(w.play, std::cout, std::cerr);
    if (!w.play.run.data_dir) w.play.run.data_dir = platform::SettingsStore::default_data_dir();
    return start_window(w);
}
