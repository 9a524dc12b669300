#pragma once
// The cross-promotion descriptor: a version and the list of promoted games for this platform,
// as downloaded and as kept in the data folder.
//
//   {"Version": 3, "AppsList-Android": [{"AppTitle": "...", "IconUrl": "...", "Id": "..."}]}
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promo/AppItem.h"

struct CrossPromoDescriptor {
    static constexpr const char* kListKey = "AppsList";
    static constexpr const char* kPlatformSuffix = "-Android";

    int Version = 0;
    int AppsCount = 0;  // elements of the list, the skipped ones included
    std::vector<AppItem> Items;

    /// Logs "Version: <version>, AppsCount: <count>".
    void Print() const;

    /// Reads a descriptor text. The app's own id is skipped (it never promotes itself); so is an
    /// element whose id is not a package name, with the reason added to `skipped`. nullopt, with
    /// the reason in `error`, when the text is not a descriptor: not JSON, no whole-number
    /// "Version" that fits an int, no list under the platform's key, or an element that is not an
    /// object of three texts.
    static std::optional<CrossPromoDescriptor> Parse(std::string_view text, std::string_view own_id,
                                                     std::string& error,
                                                     std::vector<std::string>& skipped);
};
