/*
 * Keeps at most one handle each for a banner, an interstitial and a rewarded video, all in static
 * members, and replaces an ad by destroying the old one before creating and loading the next.
 * on_start initializes the SDK, derives the banner's size and position, then requests the two
 * full-screen ads. From there the closed callbacks keep things going: each one requests the
 * successor of the ad that just closed. The banner has no such loop and changes only when a caller
 * asks.
 */
#include "ads/AdNetworkA.h"

#include <exception>

#include "ads/AdsIds_Zorv.h"
#include "ads/Data.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// Null when there is no current world, so the static methods, which can be called without one,
// test the result and do nothing. A non-null result also means World::current() can be
// dereferenced right after.
AdSdkA* sdk() {
    World* w = World::current();
    return w ? &w->service<AdSdkA>() : nullptr;
}

}  // namespace

// Without a current world, or with an empty test device id in the config, the request goes out
// with no test devices listed.
AdRequest AdNetworkA::CreateAdRequest() {
    AdRequest r;
    if (World* w = World::current()) {
        const std::string& device = w->service<App>().config().test_device_id();
        if (!device.empty()) r.test_device_ids.push_back(device);
    }
    return r;
}

namespace {

AdRequest standard_request() { return AdNetworkA::CreateAdRequest(); }

// SDK calls may throw; an advert failing never stops the game.
template <typename F>
void guarded(const char* what, F&& f) {
    // The callable runs before this returns, so callers may capture locals by reference. A throw
    // skips the rest of it: if creating an ad fails, its load is not attempted. Exceptions not
    // derived from std::exception still get through.
    try {
        f();
    } catch (const std::exception& e) {
        log_error("AdNetworkA: ", what, " failed: ", e.what());
    }
}

}  // namespace

void AdNetworkA::describe(Type<AdNetworkA>& t) {
    t.static_field("bannerID", &AdNetworkA::bannerID)
        .static_field("interstitialID", &AdNetworkA::interstitialID)
        .static_field("rewardedAdID", &AdNetworkA::rewardedAdID)
        .static_field("appId", &AdNetworkA::appId)
        .static_field("bannerSize", &AdNetworkA::bannerSize)
        .static_field("bannerPosition", &AdNetworkA::bannerPosition)
        .static_op("RequestInterstitial", &AdNetworkA::RequestInterstitial)
        .static_op("CreateAndLoadRewardedAd", &AdNetworkA::CreateAndLoadRewardedAd)
        .static_op("ShowRewardedNetworkA", &AdNetworkA::ShowRewardedNetworkA)
        .static_op("RequestBanner", &AdNetworkA::RequestBanner)
        .static_op("HideBanner", &AdNetworkA::HideBanner)
        .static_op("DestroyBanner", &AdNetworkA::DestroyBanner)
        .reset([] {
            // Drops the handles and the values on_start derives, but leaves the ad ids, bannerSize
            // and bannerPosition as they were set. Until on_start runs again, a banner would use
            // the default size at the bottom.
            bannerView = {};
            interstitial = {};
            rewardedAd = {};
            adSize = {};
            adPosition = AdPosition::Bottom;
            interstitialShowing = false;
        });
}

void AdNetworkA::RequestBanner() {
    if (AdsIds_Zorv::IsHuwaieDevice) return;
    AdSdkA* a = sdk();
    if (!a) return;
    // The configured id is only a fallback and is stored, so later requests reuse it. An id that
    // is already set wins over the config.
    if (bannerID.empty())
        bannerID = World::current()->service<App>().config().ad_network(AdNetwork::A).banner;
    guarded("the banner request", [&] {
        if (bannerView) a->destroy_banner(bannerView);
        // Size and position are read here, at creation, so changing bannerSize or bannerPosition
        // after on_start has no effect on later banners. The callbacks only log: a failed load is
        // not retried.
        bannerView = a->create_banner(
            bannerID, adSize, adPosition,
            {.loaded = [] { log_info("HandleAdLoaded event received."); },
             .failed_to_load =
                 [](const std::string& m) {
                     log_info("HandleFailedToReceiveAd event received with message: ", m);
                 },
             .opened = [] { log_info("HandleAdOpened event received"); },
             .closed = [] { log_info("HandleAdClosed event received"); },
             .left_application = [] { log_info("HandleAdLeftApplication event received"); }});
        a->load_banner(bannerView, standard_request());
    });
}

void AdNetworkA::HideBanner() {
    AdSdkA* a = sdk();
    // The handle stays set after hiding, so a later RequestBanner or DestroyBanner can still
    // destroy this banner.
    if (a && bannerView) guarded("hiding the banner", [&] { a->hide_banner(bannerView); });
}

void AdNetworkA::DestroyBanner() {
    AdSdkA* a = sdk();
    if (a && bannerView) guarded("destroying the banner", [&] { a->destroy_banner(bannerView); });
    // Cleared even when the SDK is unavailable or the destroy threw, so the next RequestBanner
    // starts without an old banner to remove.
    bannerView = {};
}

void AdNetworkA::on_start() {
    if (AdsIds_Zorv::IsHuwaieDevice) return;
    AdSdkA& a = world().service<AdSdkA>();
    guarded("starting the SDK", [&] {
        a.set_ios_app_pause_on_background(true);
        a.initialize(appId);
    });
    // The object outlives scene loads, as do the static handles.
    world().keep_across_loads(object());
    // Both are derived before any ad is requested here; RequestBanner passes them on unchanged.
    adPosition = sdk_position(bannerPosition);
    adSize = sdk_size(bannerSize);
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

AdPosition AdNetworkA::sdk_position(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top: return AdPosition::Top;
        case BannerPosition::TopLeft: return AdPosition::TopLeft;
        case BannerPosition::TopRight: return AdPosition::TopRight;
        case BannerPosition::BottomLeft: return AdPosition::BottomLeft;
        case BannerPosition::BottomRight: return AdPosition::BottomRight;
        case BannerPosition::Center: return AdPosition::Center;
        case BannerPosition::Bottom: break;
    }
    // Reached for Bottom and for any value outside the enumerators.
    return AdPosition::Bottom;
}

AdSize AdNetworkA::sdk_size(BannerSize size) {
    switch (size) {
        case BannerSize::SmartBanner: return {AdSizeKind::SmartBanner};
        case BannerSize::MediumRectangle: return {AdSizeKind::MediumRectangle};
        case BannerSize::IABBanner: return {AdSizeKind::IABBanner};
        case BannerSize::Leaderboard: return {AdSizeKind::Leaderboard};
        case BannerSize::Adaptive: {
            const App& app = World::current()->service<App>();
            // Some devices report an empty safe area; the full screen is the safe fallback.
            const float pixels =
                app.safe_area().width > 0.0f ? app.safe_area().width : float(app.screen_width());
            // A scale of zero or less counts as 1, which avoids dividing by zero and takes the
            // pixels as they are. The cast drops the fraction: 1080 pixels at scale 2.625 give
            // 411.4, so 411.
            const float scale = app.display_scale() > 0.0f ? app.display_scale() : 1.0f;
            const int width = static_cast<int>(pixels / scale);
            log_info("requesting width: ", width);
            return AdSize::anchored_adaptive(width, AdOrientation::Current);
        }
        case BannerSize::Banner: break;
    }
    return {AdSizeKind::Banner};
}

void AdNetworkA::CreateAndLoadRewardedAd() {
    AdSdkA* a = sdk();
    if (!a) return;
    guarded("the rewarded video request", [&] {
        // The previous video has closed or never loaded; only one is kept.
        if (rewardedAd) a->destroy_rewarded(rewardedAd);
        // The reward is credited on its own event, not on closing, so a video closed without
        // earning it only leads to the next load. The callbacks capture nothing and work on the
        // static state, since they run after this call has returned.
        rewardedAd = a->create_rewarded(
            rewardedAdID, {.earned_reward = [](const AdReward&) { Data::RewardedAdWatched(); },
                           .closed = [] { CreateAndLoadRewardedAd(); }});
        a->load_rewarded(rewardedAd, standard_request());
    });
}

void AdNetworkA::ShowRewardedNetworkA() {
    AdSdkA* a = sdk();
    if (!a) return;
    // The handle is tested first, so the SDK is not asked about a video that was never created.
    if (rewardedAd && a->is_rewarded_loaded(rewardedAd)) {
        a->show_rewarded(rewardedAd);
        return;
    }
    CreateAndLoadRewardedAd();
    log_info("Rewarded ad is not ready yet");
}

void AdNetworkA::RequestInterstitial() {
    AdSdkA* a = sdk();
    if (!a) return;
    if (interstitialID.empty())
        interstitialID = World::current()->service<App>().config().ad_network(AdNetwork::A).interstitial;
    guarded("the interstitial request", [&] {
        if (interstitial) a->destroy_interstitial(interstitial);
        interstitial = a->create_interstitial(
            interstitialID,
            {.loaded = [] { log_info("HandleInterstitialLoaded event received."); },
             .failed_to_load =
                 [](const std::string& m) {
                     log_info("HandleInterstitialFailedToLoad event received with message: ", m);
                 },
             .opening = [] { log_info("HandleInterstitialOpened event received"); },
             .closed =
                 [] {
                     // Cleared before the new request, so the flag no longer stands for the ad
                     // being replaced.
                     interstitialShowing = false;
                     RequestInterstitial();
                     log_info("HandleInterstitialClosed event received");
                 },
             .left_application =
                 [] { log_info("HandleInterstitialLeftApplication event received"); }});
        a->load_interstitial(interstitial, standard_request());
    });
}

bool AdNetworkA::IsInterstitialReady() {
    // Network A stays off on these devices: nothing is ever loaded, nothing is asked of it.
    if (AdsIds_Zorv::IsHuwaieDevice) return false;
    AdSdkA* a = sdk();
    if (!a) return false;
    if (interstitial && a->is_interstitial_loaded(interstitial)) return true;
    // The flag alone is not enough: if the SDK no longer knows the ad, there is nothing on screen
    // to protect and a new request goes out.
    if (interstitialShowing && a->exists(interstitial)) return false;
    RequestInterstitial();
    return false;
}

void AdNetworkA::ShowInterstitial() {
    AdSdkA* a = sdk();
    if (!a || !interstitial) return;
    // Loading the next one now would destroy this one on screen; its closed handler asks for it.
    const bool loaded = a->is_interstitial_loaded(interstitial);
    a->show_interstitial(interstitial);
    // Set only if the ad was loaded before the show call. Marking an unloaded one as showing would
    // make IsInterstitialReady answer false without requesting another for as long as that handle
    // exists.
    if (loaded) interstitialShowing = true;
}

MS_REGISTER_TYPE(AdNetworkA);
