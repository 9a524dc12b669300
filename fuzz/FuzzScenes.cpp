/*
 * Starts one headless run on first use and keeps it in a function-local static, so both accessors
 * reach the same world for the rest of the process. Whatever one input changes in that world is
 * still there for the next.
 */
#include "FuzzScenes.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/HeadlessRun.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace fuzz {

namespace {
std::unique_ptr<app::HeadlessRun>& run() {
    static std::unique_ptr<app::HeadlessRun> slot = [] {
        platform::Log::set_stderr(false);
        app::RunSetup setup;
        setup.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
        std::string error;
        std::unique_ptr<app::HeadlessRun> r = app::HeadlessRun::start(setup, error);
        if (!r) {
            std::fprintf(stderr, "fuzz: %s\n", error.c_str());
            // An empty slot would be dereferenced by fuzz_world(), so the process ends here.
            std::abort();
        }
        return r;
    }();
    return slot;
}
}  // namespace

platform::World& fuzz_world() { return run()->world(); }

platform::SceneManager& fuzz_scenes() { return fuzz_world().service<platform::SceneManager>(); }

}  // namespace fuzz
