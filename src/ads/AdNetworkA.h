#pragma once
// The game's side of ad network A: the banner, which the level controller requests at level start
// and removes on the way to the main menu, the interstitial the ad placements show and the
// rewarded video. All state is static; one behaviour in the first scene starts the SDK.
#include <string>

#include "ads/AdsIds_Zorv.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class AdNetworkA : public platform::Behaviour {
public:
    static inline platform::BannerView bannerView;
    static inline platform::InterstitialAd interstitial;
    static inline platform::RewardedAd rewardedAd;
    // Given by AdsIds_Zorv from the deployment config.
    static inline std::string bannerID;
    static inline std::string interstitialID;
    static inline std::string rewardedAdID;
    static inline std::string appId;
    static inline BannerSize bannerSize = BannerSize::Banner;
    static inline BannerPosition bannerPosition = BannerPosition::Bottom;
    static inline platform::AdSize adSize{};
    static inline platform::AdPosition adPosition = platform::AdPosition::Bottom;
    /// The interstitial on screen from its show until it closes; replacing it then would drop
    /// its opening and closed events (and with them the reload for the next one).
    static inline bool interstitialShowing = false;

    /// Starts the SDK (not on devices where network A stays off), derives the banner's SDK size
    /// and position, and loads an interstitial and a rewarded video.
    void on_start() override;

    /// The SDK size of a banner size; an adaptive banner takes the safe area's width (the
    /// screen's when the safe area has none) in density-independent pixels.
    static platform::AdSize sdk_size(BannerSize size);
    static platform::AdPosition sdk_position(BannerPosition position);
    /// The standard request: names the configured test device.
    static platform::AdRequest CreateAdRequest();
    /// A fresh rewarded video for rewardedAdID, loading.
    static void CreateAndLoadRewardedAd();
    /// Shows the rewarded video when loaded; otherwise loads a new one.
    static void ShowRewardedNetworkA();
    /// Replaces the current banner with a new one for bannerID and loads it.
    static void RequestBanner();
    static void HideBanner();
    /// Replaces the current interstitial with a new one for interstitialID and loads it.
    static void RequestInterstitial();
    /// True when the interstitial is loaded; otherwise starts loading one and answers false
    /// (none while one is on screen: its close loads the next).
    static bool IsInterstitialReady();
    /// Shows the interstitial; the next one is requested when this one closes.
    static void ShowInterstitial();
    static void DestroyBanner();

    static void describe(platform::Type<AdNetworkA>& t);
};
