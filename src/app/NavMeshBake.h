#pragma once
// `mechashift bake-navmesh`: loads every scene of the scenes folder as the game does and writes
// the navmesh of each scene with marked shapes beside it (X.scene.json -> X.navmesh), so a level
// load skips the Recast build. With --check it only says whether every shipped file matches its
// scene (CI runs it), naming the command that re-bakes.
#include <iosfwd>

#include "app/HeadlessRun.h"

namespace app {

class NavMeshBake {
public:
    static constexpr const char* kCommand = "mechashift bake-navmesh";

    /// 0 when every scene's file is (now) current, 1 otherwise; a line per scene on `out`,
    /// problems on `err`.
    static int run(const RunSetup& setup, bool check, std::ostream& out, std::ostream& err);
};

}  // namespace app
