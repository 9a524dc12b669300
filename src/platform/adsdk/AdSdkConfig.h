#pragma once
// The ads settings of a scenario or a test, as JSON, applied to the simulated SDKs:
//   {"A": {"interstitial": true, "rewarded": {"fill": [false, true], "show": "skipped"}},
//    "B": {"reachable": false}, "C": {"rewarded": true, "watch_s": 2}}
// docs/adsdk.md lists every key. A bad entry logs one error naming it (and the fix) and keeps
// the current value; the rest still applies.
#include <string_view>

namespace platform {

class AdSdk;
class World;

/// Applies {"A": {...}, "B": {...}, "C": {...}} to the world's SDKs; returns the errors logged.
int configure_ad_sdks(World& world, std::string_view json_text,
                      std::string_view source = "ads settings");
/// Applies one network's object ({"reachable": false, "rewarded": true}); returns the errors.
int configure_ad_sdk(AdSdk& sdk, std::string_view json_text,
                     std::string_view source = "ads settings");

}  // namespace platform
