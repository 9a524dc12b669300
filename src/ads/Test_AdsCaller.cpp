/*
 * Runs the advert test screen's requests, one method per network and advert kind. Except for the
 * native advert, which goes straight to the controller held in a field, each request runs as a
 * lambda inside guarded(), so a standard exception ends as a log line instead of reaching the
 * caller. The methods share no state and can be called in any order.
 */
#include "ads/Test_AdsCaller.h"

#include <exception>

#include "ads/AdNetworkA.h"
#include "ads/RewardedAdsController.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// Calls f before returning, so the lambdas may capture by reference. Exceptions not derived from
// std::exception still pass through to the caller.
template <typename F>
void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log_error("Test_AdsCaller: ", what, " failed: ", e.what());
    }
}

}  // namespace

void Test_AdsCaller::describe(Type<Test_AdsCaller>& t) {
    t.field("native_AdsController", &Test_AdsCaller::native_AdsController)
        .op("NativeAdsCall", &Test_AdsCaller::NativeAdsCall)
        .op("ShowNetworkBInterstitial", &Test_AdsCaller::ShowNetworkBInterstitial)
        .op("ShowNetworkBRewarded", &Test_AdsCaller::ShowNetworkBRewarded)
        .op("ShowNetworkAInterstitial", &Test_AdsCaller::ShowNetworkAInterstitial)
        .op("ShowNetworkARewarded", &Test_AdsCaller::ShowNetworkARewarded)
        .op("ShowNetworkC", &Test_AdsCaller::ShowNetworkC)
        .op("ShowNetworkCRewarded", &Test_AdsCaller::ShowNetworkCRewarded);
}

void Test_AdsCaller::NativeAdsCall() {
    // An empty handle makes the press do nothing. This call runs outside guarded(), so an
    // exception from it reaches the caller.
    if (native_AdsController) native_AdsController->RequestNativeAd();
}

void Test_AdsCaller::ShowNetworkBInterstitial() {
    guarded("network B's interstitial", [&] {
        // The service is looked up inside the lambda so that an exception from the lookup is
        // logged too.
        AdSdkB& b = world().service<AdSdkB>();
        if (b.has_preloaded_interstitial()) b.show_interstitial();
        // Runs whether or not an advert was shown: a press with nothing preloaded shows nothing
        // but requests one for a later press.
        b.preload_interstitial();
    });
}

void Test_AdsCaller::ShowNetworkBRewarded() {
    guarded("network B's rewarded interstitial", [&] {
        AdSdkB& b = world().service<AdSdkB>();
        if (b.is_rewarded_interstitial_ready()) b.show_rewarded_interstitial();
        b.load_rewarded_interstitial();
    });
}

void Test_AdsCaller::ShowNetworkAInterstitial() {
    guarded("network A's interstitial", [] {
        if (AdNetworkA::IsInterstitialReady()) AdNetworkA::ShowInterstitial();
    });
}

void Test_AdsCaller::ShowNetworkARewarded() {
    // No readiness check here, unlike the interstitial above; the call is made on every press.
    guarded("network A's rewarded video", [] { AdNetworkA::ShowRewardedNetworkA(); });
}

void Test_AdsCaller::ShowNetworkC() {
    guarded("network C's video", [&] {
        AdSdkC& c = world().service<AdSdkC>();
        if (c.is_ready()) c.show();
    });
}

void Test_AdsCaller::ShowNetworkCRewarded() {
    guarded("network C's rewarded video", [&] {
        AdSdkC& c = world().service<AdSdkC>();
        // Leaves the lambda without a log line, so a press with no video ready is silent.
        if (!c.is_ready("rewardedVideo")) return;
        // The test screen only reports; it pays nothing.
        c.show("rewardedVideo", &RewardedAdsController::log_show_result);
    });
}

MS_REGISTER_TYPE(Test_AdsCaller);
