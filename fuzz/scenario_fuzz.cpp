// Scenario files: any text is a scenario or one error naming the key or the step.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Scenario.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::set_stderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const app::Json doc = app::Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return 0;
    app::Scenario s;
    std::string error;
    const bool ok = app::parse_scenario(doc, s, error);
    if (!ok && error.empty()) std::abort();  // a refusal always says why
    if (ok)
        for (const app::Step& step : s.steps) (void)app::step_label(step);
    return 0;
}
