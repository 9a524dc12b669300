#pragma once
// Value types shared by the three simulated ad network SDKs: the kinds of advert, how a
// simulated load and show turn out, and the record of what the game asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The kinds of advert a network serves. Ad network C reads Interstitial as its default
/// placement ("video") and Rewarded as every named placement.
enum class AdKind { Banner, Interstitial, Rewarded, Native };
inline constexpr int kAdKindCount = 4;

/// "banner", "interstitial", "rewarded", "native".
const char* ad_kind_name(AdKind kind);

/// How a shown video ends: watched to the end (reward, then closed), closed early without a
/// reward, or never shown at all.
enum class AdShowOutcome { Watched, Skipped, FailedToShow };

/// "watched", "skipped", "failed".
const char* ad_show_outcome_name(AdShowOutcome outcome);
/// The outcome of one of those names, or none.
std::optional<AdShowOutcome> parse_ad_show_outcome(std::string_view name);

/// How one kind of advert of one network behaves in the simulation.
struct AdKindSettings {
    static constexpr float kDefaultLoadLatency_s = 0.25f;

    /// Results of successive loads (true = filled); the last one repeats for ever after.
    std::vector<bool> fill{true};
    /// Real seconds from a load call to its result (the game's time scale does not matter).
    float load_latency_s = kDefaultLoadLatency_s;
    /// How a show of this kind ends (videos; interstitials always open and close).
    AdShowOutcome show = AdShowOutcome::Watched;
};

/// The standard ad request: a plain request that names the test devices of the deployment.
struct AdRequest {
    std::vector<std::string> test_device_ids;
};

/// What a rewarded advert pays, as the network reports it.
struct AdReward {
    std::string type = "Reward";
    int amount = 1;
};

/// One line of a network's record: a call the game made, or an event the network raised.
struct AdRecord {
    uint64_t seq = 0;   // 1, 2, 3... per network, also past the record limit
    int64_t frame = 0;  // frame count when it happened
    bool is_event = false;
    std::string name;  // the call ("load_rewarded") or the event ("rewarded_earned", "HIDDENINTER")
    std::string id;    // unit id, placement or listener name the call or event concerns
    std::string detail;  // anything else worth seeing (size and position, test devices, message)
};

}  // namespace platform
