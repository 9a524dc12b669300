// The cross-promotion descriptor, as downloaded: any text gives a descriptor that keeps its
// promises, or a refusal that says why.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/DeploymentConfig.h"
#include "promo/CrossPromoDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view own_id = "com.mechashift.game";
    std::string error;
    std::vector<std::string> skipped;
    const auto d = CrossPromoDescriptor::Parse(text, own_id, error, skipped);
    if (!d) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    // What the handler relies on: the counts agree, and every id shown may go into a store link.
    if (d->AppsCount < 0 || static_cast<size_t>(d->AppsCount) < d->Items.size()) std::abort();
    for (const AppItem& item : d->Items)
        if (item.Id == own_id || !platform::DeploymentConfig::is_package_name(item.Id)) std::abort();
    return 0;
}
