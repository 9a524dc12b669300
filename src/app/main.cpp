// mechashift: the program. Until the game's scenes land it runs the engine demo headless and
// checks scene files.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace {

std::optional<std::filesystem::path> scenes_dir_for(const std::string& flag, const char* argv0) {
    if (!flag.empty()) return std::filesystem::path(flag);
    return platform::SceneManager::find_scenes_dir(std::filesystem::path(argv0));
}

int run_demo(const std::filesystem::path& dir, float dt_s, float seconds) {
    platform::World world(1);
    auto& scenes = world.service<platform::SceneManager>();
    if (!scenes.set_scenes_dir(dir)) return 1;
    if (!scenes.load_now((dir / "Demo.scene.json").string())) return 1;
    const int frames = world.run_for(seconds, dt_s);
    std::printf("demo: %d frames, %.2f s of game time, %zu objects at the end\n", frames,
                world.clock().time(), world.object_count());
    return 0;
}

int run_check(platform::World& world, const std::filesystem::path& dir) {
    auto& scenes = world.service<platform::SceneManager>();
    if (!scenes.set_scenes_dir(dir)) return 1;
    std::vector<std::string> warnings;
    const auto errors = scenes.check_all(&warnings);
    for (const auto& w : warnings) std::printf("warning: %s\n", w.c_str());
    for (const auto& e : errors) std::printf("error: %s\n", e.to_string().c_str());
    std::printf("check-scenes: %zu error(s) in %s\n", errors.size(), dir.string().c_str());
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"mechashift: a transforming-robot action game"};
    cli.require_subcommand(0, 1);
    std::string scenes_flag;
    cli.add_option("--scenes-dir", scenes_flag, "Folder with the scene files and build.json");

    auto* demo = cli.add_subcommand("demo", "Run the engine demo headless and print what happened");
    float dt_s = 1.0f / 60.0f, seconds = 4.0f;
    demo->add_option("--dt", dt_s, "Seconds per frame")->check(CLI::Range(0.001f, 0.1f));
    demo->add_option("--seconds", seconds, "Seconds to run")->check(CLI::Range(0.0f, 3600.0f));
    auto* check = cli.add_subcommand("check-scenes", "Load and validate every scene and template");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }

    const auto dir = scenes_dir_for(scenes_flag, argv[0]);
    if (!dir) {
        std::fprintf(stderr, "mechashift: no scenes folder found beside the program; "
                             "give one with --scenes-dir\n");
        return 2;
    }
    if (*check) {
        platform::Log::set_stderr(false);
        platform::World world(1);
        return run_check(world, *dir);
    }
    return run_demo(*dir, dt_s, seconds);
}
