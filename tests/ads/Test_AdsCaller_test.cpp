/*
 * Presses the advert test screen's buttons by calling their handlers and counts what reaches each
 * network's SDK. The fixture initializes networks B and C but not A, and simulated time must pass
 * between presses for adverts to load or finish. An SDK failure is expected to end up in the log
 * and not to leave the handler.
 */
#include <gtest/gtest.h>

#include "ads/AdNetworkA.h"
#include "ads/Test_AdsCaller.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/adsdk/AdSdkC.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class TestScreenButtons : public testing_support::WorldFixture {
protected:
    TestScreenButtons() {
        caller = world().create_object("Caller").add_component<Test_AdsCaller>();
        world().service<AdSdkB>().set_sdk_key("key");
        world().service<AdSdkB>().initialize();
        world().service<AdSdkC>().initialize("game", false);
    }
    Test_AdsCaller* caller = nullptr;
};

TEST_F(TestScreenButtons, EachButtonShowsItsNetworksAdvertWhenReady) {
    AdSdkA& a = world().service<AdSdkA>();
    AdSdkB& b = world().service<AdSdkB>();
    AdSdkC& c = world().service<AdSdkC>();
    // Nothing ready: network B still preloads the next one.
    caller->ShowNetworkBInterstitial();
    caller->ShowNetworkAInterstitial();
    EXPECT_EQ(b.count("show_interstitial"), 0);
    EXPECT_EQ(b.count("preload_interstitial"), 1);
    EXPECT_EQ(a.count("show_interstitial"), 0);
    seconds(0.5f);
    caller->ShowNetworkBInterstitial();
    caller->ShowNetworkAInterstitial();
    EXPECT_EQ(b.count("show_interstitial"), 1);
    // Network B preloads after every press, whether or not an advert was shown: once for the empty
    // press and once for this one.
    EXPECT_EQ(b.count("preload_interstitial"), 2);
    EXPECT_EQ(a.count("show_interstitial"), 1);

    // Network C's rewarded video from here only logs its result.
    caller->ShowNetworkCRewarded();
    EXPECT_EQ(c.count("show"), 1);
    // The second lets the video end, which logs its result, and gives network C time to have
    // another advert ready for the next button.
    seconds(1.0f);
    EXPECT_TRUE(log_.contains("The ad was successfully shown."));
    caller->ShowNetworkC();
    EXPECT_EQ(c.count("show"), 2);
}

TEST_F(TestScreenButtons, AnSdkFailureIsLoggedAndTheScreenGoesOn) {
    world().service<AdSdkC>().fail_call("is_ready", "simulated C failure");
    caller->ShowNetworkC();
    caller->ShowNetworkCRewarded();
    // Both buttons ask is_ready before showing, so each press logs one error, and the second still
    // works after the first has failed.
    EXPECT_EQ(log_.count(LogLevel::Error), 2);
    EXPECT_TRUE(log_.contains(LogLevel::Error, "simulated C failure"));
}

}  // namespace
