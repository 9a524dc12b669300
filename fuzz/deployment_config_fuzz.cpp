// The deployment config: any text gives a config (defaults where it is bad) and log lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/app/DeploymentConfig.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::set_stderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::DeploymentConfig c = platform::DeploymentConfig::from_json_text(text, "fuzz");
    // Whatever was read, the store link is built from it without tripping over anything.
    (void)c.store_page_url(c.application_id());
    for (const char* key : {"AdPriority0", "AdsOn", "BannerView", "CB_promotion"})
        (void)c.remote_value(key);
    return 0;
}
