// Scene files: any text is a set of staged objects or load errors naming file, object and field.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzScenes.h"
#include "platform/core/World.h"
#include "platform/core/WorldDetail.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::fuzz_world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto doc =
        platform::parse_json_text(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!doc) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    platform::World& world = fuzz::fuzz_world();
    platform::SceneBuilder builder(world, fuzz::fuzz_scenes().templates());
    const auto roots = builder.build_scene(*doc, "fuzz.scene.json");
    if (roots) {
        for (platform::SceneObject r : *roots) platform::detail::WorldAccess::discard_staged(world, r);
    } else if (builder.errors().empty()) {
        std::abort();
    }
    return 0;
}
