// Templates: any template text is a staged object tree or load errors naming the template.
#include <cstdint>
#include <cstdlib>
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
    platform::World& world = fuzz::fuzz_world();
    platform::TemplateLibrary& templates = fuzz::fuzz_scenes().templates();
    // Beside the shipped templates, which it may name (and which stay cached).
    templates.set_text("Fuzzed", std::string_view(reinterpret_cast<const char*>(data), size));
    platform::SceneBuilder builder(world, templates);
    const platform::SceneObject root = builder.build_template("Fuzzed");
    if (root) {
        platform::detail::WorldAccess::discard_staged(world, root);
    } else if (builder.errors().empty()) {
        std::abort();
    }
    return 0;
}
