/*
 * Turns descriptor text into a checked value, testing the document's shape and version first, then
 * the list, then one element after another. A structural error rejects the whole text, while an
 * element with the app's own id or an unusable id is dropped alone. Items can therefore be shorter
 * than AppsCount.
 */
#include "promo/CrossPromoDescriptor.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/app/DeploymentConfig.h"
#include "platform/app/UrlCheck.h"
#include "platform/core/Log.h"

using Json = nlohmann::json;

void CrossPromoDescriptor::Print() const {
    platform::log_info("Version: ", Version, ", AppsCount: ", AppsCount);
}

namespace {

// Writes to out only on success; otherwise error names the element's index and the key. The type
// is tested before get, which would throw on a value that is not text.
bool read_text(const Json& element, const char* key, std::string& out, std::string& error,
               size_t index) {
    auto it = element.find(key);
    if (it == element.end() || !it->is_string()) {
        error = platform::cat("app ", index, ": \"", key, "\" is missing or not text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<CrossPromoDescriptor> CrossPromoDescriptor::Parse(std::string_view text,
                                                                std::string_view own_id,
                                                                std::string& error,
                                                                std::vector<std::string>& skipped) {
    // No exceptions: a parse failure gives a discarded value, checked below.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    CrossPromoDescriptor d;
    auto version = doc.find("Version");
    if (version == doc.end() || !(version->is_number_integer() || version->is_number_unsigned())) {
        error = "\"Version\" is missing or not a whole number";
        return std::nullopt;
    }
    // The unsigned test comes first because a value above the int64_t maximum would wrap when read
    // as int64_t: 18446744073709551615 would become -1 and pass the two signed tests. The largest
    // version accepted is 2147483647.
    if ((version->is_number_unsigned() &&
         version->get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) ||
        version->get<int64_t>() < std::numeric_limits<int>::min() ||
        version->get<int64_t>() > std::numeric_limits<int>::max()) {
        error = "\"Version\" is out of the 32-bit range";
        return std::nullopt;
    }
    d.Version = version->get<int>();
    const std::string list_key = std::string(kListKey) + kPlatformSuffix;
    auto list = doc.find(list_key);
    if (list == doc.end() || !list->is_array()) {
        error = "\"" + list_key + "\" is missing or not a list";
        return std::nullopt;
    }
    // Keeps the cast to int below from overflowing.
    if (list->size() > size_t(std::numeric_limits<int>::max())) {
        error = "\"" + list_key + "\" is too long";
        return std::nullopt;
    }
    d.AppsCount = static_cast<int>(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& element = (*list)[i];
        if (!element.is_object()) {
            error = platform::cat("app ", i, " is not an object");
            return std::nullopt;
        }
        AppItem item;
        // Reading stops at the first bad field, so error describes that one. Returning here also
        // discards the items already collected.
        if (!read_text(element, "AppTitle", item.AppTitle, error, i) ||
            !read_text(element, "IconUrl", item.IconUrl, error, i) ||
            !read_text(element, "Id", item.Id, error, i))
            return std::nullopt;
        // Tested before the package-name check, so the app's own entry leaves no message in
        // skipped. A list of three with one own entry gives AppsCount 3 and two Items.
        if (item.Id == own_id) continue;
        // The id goes into a store address: only a package name may.
        if (!platform::DeploymentConfig::is_package_name(item.Id)) {
            skipped.push_back(platform::cat("app ", i, ": id \"",
                                            platform::printable_for_log(item.Id, 80),
                                            "\" is not a package name; skipped"));
            continue;
        }
        d.Items.push_back(std::move(item));
    }
    return d;
}
