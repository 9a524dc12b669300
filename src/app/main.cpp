// mechashift: the program. Plays a level headless with the autoplay bot, runs scenarios, checks
// scene files and runs the engine demo. docs/program.md describes every command.
#include <sys/stat.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/DataFolder.h"
#include "app/HeadlessRun.h"
#include "app/NavMeshBake.h"
#include "app/RunServices.h"
#include "app/PlayCommand.h"
#include "app/ScenarioRunner.h"
#include "app/ScriptedInput.h"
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
    // A scripted window: this many frames (0: until closed), the last one saved as a PNG.
    int frames = 0;
    std::filesystem::path screenshot;
    std::string window_scene = {};  // the window's first scene when it is not the level itself
    bool write_choice = true;  // write mode, level and character before the first scene
    std::vector<app::ScriptedAction> script = {};  // keys and operations at set times
};

// The program's own file, where its data is looked for. argv[0] alone is not enough: a PATH
// lookup leaves it bare ("mechashift"), so without /proc the PATH is searched the same way.
std::filesystem::path program_file(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe;
    const std::string name = argv0 ? argv0 : "";
    if (name.find('/') != std::string::npos || name.empty()) return name;
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const size_t colon = rest.find(':');
        const std::filesystem::path dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
        if (!dir.empty() && std::filesystem::is_regular_file(dir / name, ec)) return dir / name;
    }
    return name;
}

// A program that still lives in the build folder it was built in uses the source tree it was
// configured from, wherever that build folder is (cmake -S . -B /elsewhere); an installed one
// finds its share/mechashift/ folder by the lookup beside the program alone.
std::optional<std::filesystem::path> source_tree_file(const std::filesystem::path& exe,
                                                      const std::filesystem::path& relative) {
#if defined(MECHASHIFT_BUILD_TREE) && defined(MECHASHIFT_SOURCE_TREE)
    std::error_code ec;
    const auto build = std::filesystem::weakly_canonical(MECHASHIFT_BUILD_TREE, ec);
    const auto self = std::filesystem::weakly_canonical(exe, ec);
    const auto [end, rest] = std::mismatch(build.begin(), build.end(), self.begin(), self.end());
    const std::filesystem::path candidate =
        std::filesystem::path(MECHASHIFT_SOURCE_TREE) / relative;
    if (end == build.end() && std::filesystem::exists(candidate, ec)) return candidate;
#endif
    return std::nullopt;
}

// Checks a --screenshot value before anything opens: its folder must exist and the name must
// not be a folder itself. "" when fine, else the reason.
std::string screenshot_problem(const std::string& value) {
    const std::filesystem::path file(value);
    std::error_code ec;
    if (file.filename().empty() || std::filesystem::is_directory(file, ec))
        return "'" + value + "' is a folder; give a file name such as shot.png";
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        return "no folder '" + folder.string() + "' for the screenshot";
    return {};
}

// Plays in a window. With no display (or no OpenGL 3.3) it says so in one line and falls back
// to the headless autoplay report; a scripted window (--screenshot, --frames) fails instead, as
// it cannot do what was asked. Interactive play keeps the player's own data folder; a window that
// autoplays or is scripted gets a temporary one, like every headless run (see main below).
int start_window(const WindowPlay& w) {
    frontend::WindowOptions o;
    o.scenes_dir = w.play.run.scenes_dir;
    const bool scripted = w.frames > 0 || !w.screenshot.empty();
    std::optional<app::DataFolder> temporary;
    if (w.play.run.data_dir) {
        o.data_dir = *w.play.run.data_dir;
    } else {
        temporary.emplace(std::nullopt);
        if (!temporary->ok()) {
            std::fprintf(stderr, "mechashift: %s\n", temporary->error().c_str());
            return 1;
        }
        o.data_dir = temporary->path();
    }
    if (scripted) {
        // Fixed steps, as in a headless run: N frames are N × dt of game time on any machine.
        o.frames = w.frames;
        o.screenshot = w.screenshot;
        o.dt_s = w.play.run.dt_s;
        o.vsync = false;
    }
    o.scene = w.window_scene.empty() ? w.play.scene : w.window_scene;
    if (w.write_choice) {
        o.mode = w.play.mode;
        o.level = w.play.level;
        o.character = w.play.character;
    }
    o.seed = w.play.run.seed;
    // The splash scene's run-long objects, for a window that opens straight in another scene.
    o.before_first_scene = [scripted](platform::World& world, const std::string& first_scene) {
        // A scripted window is a test run, in fixed steps like a headless one: its probes use
        // the simulated network too. Only a window a person plays sends real ones.
        if (scripted) app::use_simulated_network(world);
        app::provide_run_services(world, first_scene);
    };
    if (w.autoplay) {
        auto bot = std::make_shared<std::unique_ptr<app::AutoplayBot>>();
        o.autoplay = [bot, play = w.play](platform::World& world) {
            if (!*bot) *bot = std::make_unique<app::AutoplayBot>(world, app::bot_settings(play));
            (*bot)->think();
        };
    }
    if (!w.script.empty()) {
        auto script = std::make_shared<app::ScriptedInput>(w.script);
        o.autoplay = [script, then = std::move(o.autoplay)](platform::World& world) {
            script->step(world);
            if (then) then(world);
        };
    }
    // The picture is written to a temporary file that is renamed over FILE: a new file there
    // (another inode) is the sign it was written by this run.
    struct stat before {};
    const bool existed = !o.screenshot.empty() && ::stat(o.screenshot.c_str(), &before) == 0;
    const int rc = frontend::run_window(o);
    if (rc == frontend::kWindowNoDisplay && scripted) {
        std::fprintf(stderr,
                     "mechashift: no display for a window, so nothing was rendered "
                     "(run it under xvfb-run -a)\n");
        return 1;
    }
    if (rc == frontend::kWindowOk && !o.screenshot.empty()) {
        // The window logs a failed write and goes on; the command must not report success then.
        struct stat after {};
        const bool written =
            ::stat(o.screenshot.c_str(), &after) == 0 &&
            (!existed || after.st_ino != before.st_ino || after.st_dev != before.st_dev);
        if (!written) {
            std::fprintf(stderr, "mechashift: the screenshot %s was not written (see above)\n",
                         o.screenshot.string().c_str());
            return 1;
        }
    }
    if (rc != frontend::kWindowNoDisplay) return rc == frontend::kWindowOk ? 0 : 1;
    std::fprintf(stderr, "mechashift: no display for a window; playing headless with the "
                         "autoplay bot instead\n");
    app::PlayOptions headless = w.play;
    if (!w.autoplay) headless.run.data_dir.reset();  // a demo run never touches the save
    return app::run_play(headless, std::cout, std::cerr);
}

int run_demo(app::RunSetup setup, float seconds) {
    setup.run_services = false;  // the demo is not a game scene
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

    auto* bake = cli.add_subcommand(
        "bake-navmesh",
        "Write the navmesh of every scene with marked shapes beside it (X.navmesh); exit 1 on "
        "errors");
    bool bake_check = false;
    bake->add_flag("--check", bake_check,
                   "Write nothing: exit 1 when a shipped navmesh is missing or does not match its "
                   "scene");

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
    auto* autoplay_flag = play->add_flag("--autoplay", autoplay, "Let the autoplay bot play");
    play->add_flag("--touch", po.touch,
                   "The bot plays only through the on-screen joystick and buttons")
        ->needs(autoplay_flag);
    auto* from_menu_flag =
        play->add_flag("--from-menu", po.from_menu,
                       "Start at the splash and tap through the menus into the level and back")
            ->needs(autoplay_flag);
    play->add_option("--seed", setup.seed, "Seed of the run's random numbers")->check(kUnsigned64);
    play->add_option("--dt", setup.dt_s, "Seconds per frame (default 1/60)")
        ->check(kFinite)
        ->check(CLI::Range(0.001f, 0.1f));
    play->add_option("--data-dir", data_flag,
                     "Data folder (default: a fresh temporary folder when autoplaying)");
    play->add_option("--scene", po.scene, "Level scene: a build-list name or a scene file")
        ->capture_default_str();
    auto* window_flag = play->add_flag("--window", window, "Play in a window instead of headless");
    play->add_flag("--hash", hash, "Print a digest of every frame's state");
    from_menu_flag->excludes(window_flag);  // the walk is headless: a window has its own player
    std::vector<std::string> press_flags, call_flags;
    play->add_option("--press", press_flags,
                     "In the window, tap this virtual key at this many seconds into the level "
                     "(KEY@SECONDS, e.g. E@4; repeatable)");
    play->add_option("--call", call_flags,
                     "In the window, have the level controller's object run this operation at this "
                     "many seconds into the level (OP@SECONDS, e.g. BtnRobotToLion@4; repeatable)");

    // A scripted window, on the no-command start and on play: render N frames, save the last.
    std::string screenshot_flag;
    int frames_flag = 0;
    for (CLI::App* a : {&cli, play}) {
        a->add_option("--screenshot", screenshot_flag,
                      "Open the window, render --frames N frames (default 1) of the level, save "
                      "the last as this PNG file and exit")
            ->check(CLI::Validator(screenshot_problem, "FILE.png", "screenshot"));
        a->add_option("--frames", frames_flag,
                      "Render this many frames in the window (fixed --dt steps), then exit")
            ->check(CLI::Range(1, 1000000));
    }

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : kUsage;
    }

    const bool scripted = !screenshot_flag.empty() || frames_flag > 0;
    if (scripted && (*run || *check || *demo || *bake)) {
        std::fprintf(stderr,
                     "mechashift: --screenshot and --frames go with play or with no "
                     "command\n");
        return kUsage;
    }
    if (scripted && headless_flag) {
        std::fprintf(stderr,
                     "mechashift: --screenshot and --frames need the window; drop "
                     "--headless\n");
        return kUsage;
    }
    if (!screenshot_flag.empty() && frames_flag == 0) frames_flag = 1;

    // Without the bot somebody has to be at the controls: that is a window; so is a screenshot.
    if (*play && (!autoplay || scripted)) window = true;
    std::vector<app::ScriptedAction> script;
    for (auto [kind, flags] : {std::pair{app::ScriptedAction::Kind::Key, &press_flags},
                               std::pair{app::ScriptedAction::Kind::Call, &call_flags}}) {
        for (const std::string& f : *flags) {
            std::string error;
            auto a = app::parse_scripted_action(kind, f, error);
            if (!a) {
                std::fprintf(stderr, "mechashift play: %s\n", error.c_str());
                return kUsage;
            }
            script.push_back(*a);
        }
    }
    if (!script.empty() && !window) {
        std::fprintf(stderr, "mechashift play: --press and --call act in the window; add --window "
                             "or --screenshot\n");
        return kUsage;
    }

    const std::filesystem::path exe = program_file(argv[0]);
    std::optional<std::filesystem::path> scenes_dir =
        scenes_flag.empty() ? platform::SceneManager::find_scenes_dir(exe)
                            : std::optional<std::filesystem::path>(scenes_flag);
    if (!scenes_dir) scenes_dir = source_tree_file(exe, "scenes");
    if (!scenes_dir) {
        std::fprintf(stderr,
                     "mechashift: no scenes folder beside the program (%s) or in "
                     "share/mechashift/ above it; give one with --scenes-dir DIR\n",
                     exe.parent_path().string().c_str());
        return kUsage;
    }
    std::optional<std::filesystem::path> config =
        config_flag.empty() ? platform::DeploymentConfig::find_default_file(exe)
                            : std::optional<std::filesystem::path>(config_flag);
    if (!config) config = source_tree_file(exe, "config/deployment.json");
    platform::DeploymentConfig::set_default_file(config);

    setup.scenes_dir = *scenes_dir;
    if (!data_flag.empty()) setup.data_dir = std::filesystem::path(data_flag);
    setup.hash = hash;
    platform::Log::set_stderr_level(verbose ? platform::LogLevel::Info
                                            : platform::LogLevel::Warning);

    if (*check) return run_check(setup);
    if (*bake) {
        platform::Log::set_stderr(false);  // the command says what it found, scene by scene
        return app::NavMeshBake::run(setup, bake_check, std::cout, std::cerr);
    }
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
            WindowPlay w{po, autoplay, frames_flag, screenshot_flag};
            w.script = std::move(script);
            // Interactive play saves into the player's own folder.
            if (!autoplay && !scripted && !w.play.run.data_dir)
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
    // No command: the game in a window, on the player's own save, from the splash screen on to
    // the main menu, where the player chooses. Headless (or with no display) it is the autoplay
    // report of mode 2, level 1, character 1.
    po.run = setup;
    WindowPlay w{po, headless_flag, frames_flag, screenshot_flag, "Splash"};
    w.play.mode = 2;
    w.play.level = 1;
    w.play.character = 1;
    w.write_choice = false;
    if (headless_flag) return app::run_play(w.play, std::cout, std::cerr);
    if (!scripted && !w.play.run.data_dir)
        w.play.run.data_dir = platform::SettingsStore::default_data_dir();
    return start_window(w);
}
