/*
 * Runs the network A adapter against a simulated SDK and reads the outcome from the SDK's call
 * counts and the captured log. The adapter's ids and advert handles are static, so a test sets the
 * ids first, creates the component, then advances the world's clock until the simulated loads and
 * shows have finished. The rewarded tests add network C and a controller to see which of the two
 * networks a request reaches.
 */
#include <gtest/gtest.h>

#include "ads/AdNetworkA.h"
#include "ads/AdsIds_Zorv.h"
#include "ads/RewardedAdsController.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/app/App.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class NetworkA : public testing_support::WorldFixture {
protected:
    AdSdkA& a() { return world().service<AdSdkA>(); }
    AdSdkC& c() { return world().service<AdSdkC>(); }
    // The ids have to be in place before the component exists. After the single frame the SDK is
    // initialized and the first loads are requested, unless the Huawei flag is on, but those loads
    // still need simulated time to finish.
    void start() {
        AdNetworkA::appId = "app";
        AdNetworkA::interstitialID = "inter";
        AdNetworkA::rewardedAdID = "rewarded";
        world().create_object("NetworkA").add_component<AdNetworkA>();
        frames(1);
    }
    // Network C with its rewarded placement ready, and the controller that picks the network.
    RewardedAdsController* controller_with_c_ready() {
        c().initialize("game", false);
        auto* r = world().create_object("Rewarded").add_component<RewardedAdsController>();
        seconds(0.4f);
        EXPECT_TRUE(c().is_ready("rewardedVideo"));
        return r;
    }
};

TEST_F(NetworkA, AdaptiveWidthTakesTheSafeAreaOrTheScreenWhenItIsEmpty) {
    App& app = world().service<App>();
    app.set_screen_size(2400, 1080);
    app.set_display_scale(2.0f);
    app.set_safe_area({100.0f, 0.0f, 2201.0f, 1080.0f});
    // The safe area is 2201 pixels wide at a display scale of 2, so 1100.5 comes out as 1100, not
    // 1101. With an empty area the screen width is used instead: 2400 / 2 = 1200.
    EXPECT_EQ(AdNetworkA::sdk_size(BannerSize::Adaptive).width_dp, 1100);
    EXPECT_TRUE(log_.contains("requesting width: 1100"));
    app.set_safe_area({0.0f, 0.0f, 0.0f, 0.0f});
    const AdSize size = AdNetworkA::sdk_size(BannerSize::Adaptive);
    EXPECT_EQ(size.kind, AdSizeKind::AnchoredAdaptive);
    EXPECT_EQ(size.width_dp, 1200);
    EXPECT_EQ(AdNetworkA::sdk_size(BannerSize::Leaderboard).kind, AdSizeKind::Leaderboard);
    EXPECT_EQ(AdNetworkA::sdk_position(BannerPosition::TopRight), AdPosition::TopRight);
    EXPECT_EQ(AdNetworkA::sdk_position(BannerPosition::Bottom), AdPosition::Bottom);
}

TEST_F(NetworkA, StartsTheSdkAndLoadsAnInterstitialAndAVideo) {
    start();
    EXPECT_TRUE(a().initialized());
    seconds(0.4f);
    EXPECT_TRUE(AdNetworkA::IsInterstitialReady());
    EXPECT_TRUE(a().is_rewarded_loaded(AdNetworkA::rewardedAd));
    EXPECT_TRUE(log_.contains("HandleInterstitialLoaded event received."));
}

TEST_F(NetworkA, OnHuaweiOrHonorNetworkAStaysOffAndRewardedGoesToC) {
    AdsIds_Zorv::IsHuwaieDevice = true;
    start();
    EXPECT_FALSE(a().initialized());
    EXPECT_EQ(a().count("create_rewarded"), 0);
    // Even with a video of network A loaded, a rewarded request goes to C.
    AdsIds_Zorv::IsHuwaieDevice = false;
    // The flag is off just for this call so that the load is accepted; it finishes during the wait
    // inside controller_with_c_ready().
    AdNetworkA::CreateAndLoadRewardedAd();
    AdsIds_Zorv::IsHuwaieDevice = true;
    RewardedAdsController* r = controller_with_c_ready();
    // Without this check, zero shows on network A could simply mean that it had nothing to show.
    ASSERT_TRUE(a().is_rewarded_loaded(AdNetworkA::rewardedAd));
    r->ShowRewardedAd();
    EXPECT_EQ(a().count("show_rewarded"), 0);
    EXPECT_EQ(c().count("show"), 1);
}

TEST_F(NetworkA, ALoadedVideoOfNetworkAIsPreferredOverC) {
    start();
    RewardedAdsController* r = controller_with_c_ready();
    r->ShowRewardedAd();
    EXPECT_EQ(a().count("show_rewarded"), 1);
    EXPECT_EQ(c().count("show"), 0);
    // Closing it loads a fresh one for the next request.
    const int created = a().count("create_rewarded");
    // The count was taken after the show, so the one extra creation comes from the video closing
    // within this second.
    seconds(1.0f);
    EXPECT_EQ(a().count("create_rewarded"), created + 1);
}

TEST_F(NetworkA, ARewardedVideoNotReadyLoadsOneAndSaysSo) {
    a().set_fill(AdKind::Rewarded, false);
    start();
    seconds(0.4f);
    AdNetworkA::ShowRewardedNetworkA();
    EXPECT_TRUE(log_.contains("Rewarded ad is not ready yet"));
    EXPECT_EQ(a().count("show_rewarded"), 0);
    // One load from start-up, which got no fill, and one from the refused show request.
    EXPECT_EQ(a().count("create_rewarded"), 2);
}

TEST_F(NetworkA, AShownInterstitialKeepsItsEventsAndTheNextLoadsWhenItCloses) {
    start();
    seconds(0.4f);
    ASSERT_TRUE(AdNetworkA::IsInterstitialReady());
    const int created = a().count("create_interstitial");
    AdNetworkA::ShowInterstitial();
    // A placement asking while it is on screen must not replace it.
    EXPECT_FALSE(AdNetworkA::IsInterstitialReady());
    EXPECT_EQ(a().count("create_interstitial"), created);
    // The checks lie on both sides of the close: at 0.2 s the advert is open, by 0.7 s it has
    // closed and requested its successor, which then gets 0.4 s to load.
    seconds(0.2f);
    EXPECT_TRUE(log_.contains("HandleInterstitialOpened event received"));
    EXPECT_FALSE(log_.contains("HandleInterstitialClosed event received"));
    seconds(0.5f);
    EXPECT_TRUE(log_.contains("HandleInterstitialClosed event received"));
    EXPECT_EQ(a().count("create_interstitial"), created + 1);
    seconds(0.4f);
    EXPECT_TRUE(AdNetworkA::IsInterstitialReady());
}

}  // namespace
