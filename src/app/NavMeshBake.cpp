/*
 * Goes through the scene files of a folder in sorted order, loads each one into a headless run of
 * its own and brings its navmesh file in line with the scene. The file is removed when the scene
 * has no active marked shape, left alone when the navigation service could use it, and written
 * otherwise. In check mode the same decisions end as lines on `err` and nothing on disk is
 * changed. A scene that cannot be loaded, checked or written is counted and the loop goes on, so
 * one call reports on the whole folder before the count becomes the exit code.
 */
#include "app/NavMeshBake.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/scene/SceneManager.h"

namespace app {

using namespace platform;

namespace {

// Completes a line such as "X.navmesh is missing (scene 'X')"; run() deals with Used before it
// asks, so the default covers states outside the three named.
const char* what_is_wrong(NavBaked b) {
    switch (b) {
        case NavBaked::Missing: return "is missing";
        case NavBaked::Stale: return "does not match the scene";
        case NavBaked::Damaged: return "is damaged";
        default: return "was not used";
    }
}

// A source that is switched off, itself or through a parent, does not count, so a scene with
// nothing but inactive sources is handled as one without marked shapes.
bool has_marked_shapes(World& world) {
    for (NavMeshSource* src : world.find_all<NavMeshSource>())
        if (src->object().active_in_hierarchy()) return true;
    return false;
}

}  // namespace

int NavMeshBake::run(const RunSetup& setup, bool check, std::ostream& out, std::ostream& err) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(setup.scenes_dir, ec))
        if (e.is_regular_file() &&
            e.path().filename().string().ends_with(SceneManager::kSceneSuffix))
            files.push_back(e.path());
    // An unreadable folder makes the iterator start at its end: the loop above runs zero times and
    // the error shows up here, not as an exception.
    if (ec) {
        err << "bake-navmesh: cannot list " << setup.scenes_dir.string() << ": " << ec.message()
            << "\n";
        return 1;
    }
    // A directory is listed in no particular order; sorting keeps the report the same from machine
    // to machine.
    std::sort(files.begin(), files.end());
    const std::string fix = std::string("; re-bake with: ") + kCommand + " --scenes-dir " +
                            setup.scenes_dir.string() + " (the scene generators run it)";
    int problems = 0;
    for (const auto& file : files) {
        std::string error;
        // A failed start ends the command, unlike a failed load: the setup is the same for the
        // other scenes.
        auto run = HeadlessRun::start(setup, error);
        if (!run) {
            err << "bake-navmesh: " << error << "\n";
            return 1;
        }
        if (run->load(file.string(), error) != HeadlessRun::LoadOutcome::Loaded) {
            err << "bake-navmesh: " << error << "\n";
            ++problems;
            continue;
        }
        World& world = run->world();
        const std::string name = world.service<SceneManager>().current_name();
        Navigation& nav = world.service<Navigation>();
        const std::filesystem::path baked = nav.baked_file();
        if (!has_marked_shapes(world)) {
            if (!std::filesystem::exists(baked, ec)) continue;
            if (check) {
                err << baked.string() << ": scene '" << name
                    << "' has no marked shapes any more, so it needs no baked navmesh" << fix
                    << "\n";
                ++problems;
            } else if (std::filesystem::remove(baked, ec)) {
                out << "removed " << baked.string() << " (scene '" << name
                    << "' has no marked shapes)\n";
            }
            continue;
        }
        nav.has_mesh();  // builds now when the scene has no "navmesh" section
        // Read after has_mesh(), because the state tells how that call got its mesh.
        const NavBaked state = nav.build_info().baked;
        if (state == NavBaked::Used) {
            out << baked.string() << ": up to date\n";
            continue;
        }
        if (check) {
            err << baked.string() << " " << what_is_wrong(state) << " (scene '" << name << "')"
                << fix << "\n";
            ++problems;
            continue;
        }
        if (!nav.write_baked(error)) {
            err << "bake-navmesh: scene '" << name << "': " << error << "\n";
            ++problems;
            continue;
        }
        out << "wrote " << baked.string() << " (" << nav.build_info().tiles << " tiles, "
            << nav.build_info().polygons << " polygons)\n";
    }
    return problems == 0 ? 0 : 1;
}

}  // namespace app
