/*
 * Converts the advert enums to the names used in settings and logs, and show outcomes back from
 * them.
 */
#include "platform/adsdk/AdTypes.h"

namespace platform {

const char* ad_kind_name(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Native:
            return "native";
    }
    // Reached only by a value outside the enumerators, so callers always get a printable string.
    return "?";
}

const char* ad_show_outcome_name(AdShowOutcome outcome) {
    switch (outcome) {
        case AdShowOutcome::Watched:
            return "watched";
        case AdShowOutcome::Skipped:
            return "skipped";
        case AdShowOutcome::FailedToShow:
            return "failed";
    }
    return "?";
}

// The match is exact and case-sensitive; read_kind() turns an empty result into a logged error.
std::optional<AdShowOutcome> parse_ad_show_outcome(std::string_view name) {
    if (name == "watched") return AdShowOutcome::Watched;
    if (name == "skipped") return AdShowOutcome::Skipped;
    if (name == "failed") return AdShowOutcome::FailedToShow;
    return std::nullopt;
}

}  // namespace platform
