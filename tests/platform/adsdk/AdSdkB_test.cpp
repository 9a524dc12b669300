/*
 * Drives the AdSdkB service through loads, shows, injected events and failures in simulated time,
 * and checks the event strings it sends to a listener. The fixture sets the key before it
 * initialises the service, then registers a handler that collects the strings in heard. Events
 * reach that handler on a later frame than the call that caused them, so the tests run frames or
 * seconds before they compare heard. Where no listener can take an event, events() still shows
 * that it was raised.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/adsdk/AdSdkB.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class AdSdkBTest : public testing_support::WorldFixture {
protected:
    AdSdkBTest() : sdk(world().service<AdSdkB>()) {
        // Events are delivered by object name, so an active object called exactly this has to
        // exist while a test expects to hear anything.
        listener = world().create_object("NetworkBListener");
        sdk.set_sdk_key("sdk-key-for-tests");
        sdk.initialize();
        sdk.set_event_listener("NetworkBListener", [this](const std::string& e) {
            EXPECT_FALSE(inside_call) << e << " arrived inside the call";
            heard.push_back(e);
        });
    }

    AdSdkB& sdk;
    SceneObject listener;
    std::vector<std::string> heard;
    // Raised only around the show calls; the handler fails the test if an event arrives while it
    // is true, which proves that a show reports later and not from within the call.
    bool inside_call = false;
};

TEST_F(AdSdkBTest, ListenerHearsTheEventStringsOfLoadsAndShows) {
    // The amount comes back as the field after the bar: 25 here gives "REWARDAPPROVEDINFO|25"
    // below.
    sdk.set_reward({"", 25});
    sdk.preload_interstitial();
    sdk.load_rewarded_interstitial();
    EXPECT_FALSE(sdk.has_preloaded_interstitial());
    seconds(0.5f);
    EXPECT_TRUE(sdk.has_preloaded_interstitial());
    EXPECT_TRUE(sdk.is_rewarded_interstitial_ready());

    inside_call = true;
    sdk.show_interstitial();
    inside_call = false;
    seconds(1.0f);
    inside_call = true;
    sdk.show_rewarded_interstitial();
    inside_call = false;
    seconds(1.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"LOADEDINTER", "LOADEDREWARDED", "DISPLAYEDINTER",
                                               "HIDDENINTER", "DISPLAYEDREWARDED", "VIDEOBEGAN",
                                               "VIDEOSTOPPED", "REWARDAPPROVEDINFO|25",
                                               "HIDDENREWARDED"}));
    EXPECT_FALSE(sdk.is_rewarded_interstitial_ready());
}

TEST_F(AdSdkBTest, SkippedVideoPaysNothingAndFailedLoadsSayLoadFailed) {
    sdk.set_show_outcome(AdKind::Rewarded, AdShowOutcome::Skipped);
    sdk.load_rewarded_interstitial();
    seconds(0.5f);
    sdk.show_rewarded_interstitial();
    seconds(1.0f);
    for (const std::string& e : heard) EXPECT_EQ(e.find("REWARDAPPROVEDINFO"), std::string::npos);
    EXPECT_EQ(heard.back(), "HIDDENREWARDED");

    heard.clear();
    sdk.set_fill(AdKind::Interstitial, false);
    sdk.preload_interstitial();
    seconds(0.5f);
    // Fill is restored before the network becomes unreachable, so the second LOADFAILED has
    // reachability as its only cause.
    sdk.set_fill(AdKind::Interstitial, true);
    sdk.set_reachable(false);
    sdk.preload_interstitial();
    seconds(0.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"LOADFAILED", "LOADFAILED"}));
    EXPECT_FALSE(sdk.has_preloaded_interstitial());
}

TEST_F(AdSdkBTest, InjectedStringsReachTheListenerVerbatim) {
    EXPECT_TRUE(sdk.inject_event("REWARDAPPROVEDINFO|10"));
    EXPECT_TRUE(sdk.inject_event("SOMETHING|with|fields"));
    EXPECT_TRUE(sdk.inject_event("LOADEDINTER"));
    EXPECT_TRUE(heard.empty());
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"REWARDAPPROVEDINFO|10", "SOMETHING|with|fields",
                                               "LOADEDINTER"}));
    // An injected load event also changes the state of the service: no preload was requested, yet
    // an interstitial now counts as preloaded.
    EXPECT_TRUE(sdk.has_preloaded_interstitial());
    EXPECT_FALSE(sdk.inject_event(""));
}

TEST_F(AdSdkBTest, EventsForAMissingListenerObjectAreLost) {
    world().destroy(listener);
    // This frame lets the destruction take effect before the event is raised.
    frames(1);
    sdk.inject_event("VIDEOBEGAN");
    frames(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "no active object named 'NetworkBListener'"));
    EXPECT_EQ(sdk.events(), std::vector<std::string>{"VIDEOBEGAN"});
}

TEST_F(AdSdkBTest, ThrowingListenerIsLoggedAndTheNextEventStillArrives) {
    // This replaces the fixture's handler; if both ran, HIDDENINTER would show up in heard as
    // well.
    sdk.set_event_listener("NetworkBListener", [this](const std::string& e) {
        if (e == "HIDDENINTER") throw std::runtime_error("listener broke");
        heard.push_back(e);
    });
    sdk.inject_event("HIDDENINTER");
    sdk.inject_event("VIDEOSTOPPED");
    frames(1);
    EXPECT_TRUE(
        log_.contains(LogLevel::Error, "'HIDDENINTER' event handler failed: listener broke"));
    EXPECT_EQ(heard, std::vector<std::string>{"VIDEOSTOPPED"});
}

TEST_F(AdSdkBTest, SdkKeyIsNeededAndNeverLoggedOrRecorded) {
    World other(2);
    AdSdkB& keyless = other.service<AdSdkB>();
    keyless.initialize();
    EXPECT_FALSE(keyless.initialized());
    EXPECT_TRUE(log_.contains(LogLevel::Error, "initialize: no SDK key"));
    // A load without initialisation still gets an answer, LOADFAILED, within the 30 frames of 1/60
    // s that follow.
    keyless.preload_interstitial();
    other.run_for(0.5f, 1.0f / 60.0f);
    EXPECT_EQ(keyless.events(), std::vector<std::string>{"LOADFAILED"});

    for (const AdRecord& r : sdk.records()) {
        EXPECT_EQ(r.id.find("sdk-key-for-tests"), std::string::npos);
        EXPECT_EQ(r.detail.find("sdk-key-for-tests"), std::string::npos);
    }
    EXPECT_FALSE(log_.contains("sdk-key-for-tests"));
}

TEST_F(AdSdkBTest, APlayerCloseOfTheRewardedVideoPaysNothing) {
    sdk.load_rewarded_interstitial();
    seconds(0.5f);
    // Drops the LOADEDREWARDED of the load, leaving only what the show and its close produce.
    heard.clear();
    sdk.show_rewarded_interstitial();
    frames(2);
    ASSERT_TRUE(sdk.close_on_screen());
    seconds(0.6f);
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(),
                            [](const std::string& e) { return e.starts_with("REWARDAPPROVEDINFO"); }),
              0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "HIDDENREWARDED"), 1);
    EXPECT_FALSE(sdk.on_screen().has_value());
}

}  // namespace
