#pragma once
// The game's side of ad network A: the banner, which the level controller requests at level start
// and removes on the way to the main menu, and the interstitial the ad placements show. Rewarded
// videos and the SDK's start-up come with the rest of the adapter.
#include <string>

#include "ads/AdsIds_Zorv.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/core/TypeRegistry.h"

class AdNetworkA {
public:
    static inline platform::BannerView bannerView;
    static inline platform::InterstitialAd interstitial;
    // Given by AdsIds_Zorv from the deployment config.
    static inline std::string bannerID;
    static inline std::string interstitialID;
    static inline std::string rewardedAdID;
    static inline std::string appId;
    static inline BannerSize bannerSize = BannerSize::Banner;
    static inline BannerPosition bannerPosition = BannerPosition::Bottom;
    static inline platform::AdSize adSize{};
    static inline platform::AdPosition adPosition = platform::AdPosition::Bottom;

    /// Replaces the current banner with a new one for bannerID and loads it.
    static void RequestBanner();
    static void HideBanner();
    /// Replaces the current interstitial with a new one for interstitialID and loads it.
    static void RequestInterstitial();
    /// True when the interstitial is loaded; otherwise starts loading one and answers false.
    static bool IsInterstitialReady();
    /// Shows the interstitial and at once starts loading the next one.
    static void ShowInterstitial();
    static void DestroyBanner();

    static void describe(platform::Type<AdNetworkA>& t);
};
