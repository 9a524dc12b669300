// Scenario files: any text is a scenario or one error naming the key or the step. The text is
// read the way `mechashift run` reads a file, so a JSON error of any kind is covered too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Scenario.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::set_stderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto doc =
        platform::parse_json_text(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!doc) {
        if (error.empty()) std::abort();
        return 0;
    }
    app::Scenario s;
    const bool ok = app::parse_scenario(*doc, s, error);
    if (!ok && error.empty()) std::abort();  // a refusal always says why
    if (ok)
        for (const app::Step& step : s.steps) (void)app::step_label(step);
    return 0;
}
