#pragma once
// The game's side of ad network A. This first version holds the banner, which the level
// controller requests at level start and removes on the way to the main menu; interstitials,
// rewarded videos and the SDK's start-up come with the ad adapters.
#include <string>

#include "platform/adsdk/AdSdkA.h"
#include "platform/core/TypeRegistry.h"

class AdNetworkA {
public:
    static inline platform::BannerView bannerView;
    static inline std::string bannerID;
    static inline platform::AdSize adSize{};
    static inline platform::AdPosition adPosition = platform::AdPosition::Bottom;

    /// Replaces the current banner with a new one for bannerID and loads it.
    static void RequestBanner();
    static void HideBanner();
    static void DestroyBanner();

    static void describe(platform::Type<AdNetworkA>& t);
};
