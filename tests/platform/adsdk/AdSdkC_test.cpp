/*
 * Checks how AdSdkC makes placements ready and how it reports the result of a show through a
 * callback. Tests initialise the service, let simulated time pass until a placement has loaded,
 * then call the fixture's show, which passes a handler that appends the result name to results. A
 * show uses up the loaded ad, after which the placement loads again by itself. Each show gives one
 * result, on a later frame, even when it fails or is closed early.
 */
#include <gtest/gtest.h>

#include "platform/adsdk/AdSdkC.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

constexpr const char* kRewardedPlacement = "rewardedVideo";

class AdSdkCTest : public testing_support::WorldFixture {
protected:
    AdSdkCTest() : sdk(world().service<AdSdkC>()) {}

    AdSdkC::ResultHandler traced() {
        // The handler captures the fixture and rejects a result that arrives while show is still
        // running, so an immediate callback fails the test.
        return [this](AdShowResult r) {
            EXPECT_FALSE(inside_call);
            results.push_back(ad_show_result_name(r));
        };
    }
    void show(std::string_view placement) {
        inside_call = true;
        sdk.show(placement, traced());
        inside_call = false;
    }

    AdSdkC& sdk;
    std::vector<std::string> results;
    bool inside_call = false;
};

TEST_F(AdSdkCTest, PlacementsAreReadyOnlyAfterInitialiseAndTheirLatency) {
    EXPECT_FALSE(sdk.is_ready(kRewardedPlacement));
    // Latency and fill are set before initialize because that call starts the loading: at 0.4 s
    // the 0.5 s latency has not passed, at 0.6 s it has.
    sdk.set_load_latency(AdKind::Rewarded, 0.5f);
    sdk.set_fill(AdKind::Interstitial, false);
    sdk.initialize("game-id-for-tests", true);
    seconds(0.4f);
    EXPECT_FALSE(sdk.is_ready(kRewardedPlacement));
    seconds(0.2f);
    EXPECT_TRUE(sdk.is_ready(kRewardedPlacement));
    EXPECT_FALSE(sdk.is_ready());  // the default placement has no fill
    sdk.set_fill(AdKind::Interstitial, true);
    seconds(0.3f);  // it retries every latency
    EXPECT_TRUE(sdk.is_ready());
}

TEST_F(AdSdkCTest, ShowResultFollowsTheShowOutcome) {
    struct Case {
        AdShowOutcome outcome;
        const char* result;
    };
    sdk.initialize("game-id-for-tests", false);
    sdk.set_show_timing(0.0f, 0.5f);
    for (const Case& c :
         {Case{AdShowOutcome::Watched, "finished"}, Case{AdShowOutcome::Skipped, "skipped"},
          Case{AdShowOutcome::FailedToShow, "failed"}}) {
        SCOPED_TRACE(c.result);
        results.clear();
        sdk.set_show_outcome(AdKind::Rewarded, c.outcome);
        // Gives the placement time to load, on the first pass after initialize and on later passes
        // after the previous show.
        seconds(0.5f);
        ASSERT_TRUE(sdk.is_ready(kRewardedPlacement));
        show(kRewardedPlacement);
        EXPECT_FALSE(sdk.is_ready(kRewardedPlacement));
        frames(1);
        // A failed show may already have reported after one frame, while the other outcomes have
        // to wait for the video to end.
        if (c.outcome != AdShowOutcome::FailedToShow) {
            EXPECT_TRUE(results.empty());
        }
        seconds(0.6f);
        EXPECT_EQ(results, std::vector<std::string>{c.result});
    }
}

TEST_F(AdSdkCTest, NotReadyShowFailsOnTheNextFrame) {
    show(kRewardedPlacement);  // not initialised
    EXPECT_TRUE(results.empty());
    frames(1);
    EXPECT_EQ(results, std::vector<std::string>{"failed"});
}

TEST_F(AdSdkCTest, InjectedResultReplacesTheShowsOwnResult) {
    sdk.initialize("game-id-for-tests", false);
    seconds(0.5f);
    EXPECT_FALSE(sdk.inject_event("finished"));  // no show running
    show(kRewardedPlacement);
    // The injected result ends the running show; the two seconds after it would reveal a second
    // result from the show itself.
    EXPECT_TRUE(sdk.inject_event("skipped"));
    EXPECT_FALSE(sdk.inject_event("exploded"));
    seconds(2.0f);
    EXPECT_EQ(results, std::vector<std::string>{"skipped"});
    EXPECT_FALSE(sdk.showing());
    EXPECT_TRUE(sdk.is_ready(kRewardedPlacement));  // reloaded after the show
    EXPECT_TRUE(log_.contains(LogLevel::Error, "unknown result 'exploded'"));
}

TEST_F(AdSdkCTest, APlayerCloseReportsTheVideoSkippedOnce) {
    sdk.initialize("game-id-for-tests", false);
    seconds(0.5f);
    show(kRewardedPlacement);
    // The ad is on screen as soon as show returns, so it can be closed before a single frame has
    // run.
    ASSERT_TRUE(sdk.on_screen().has_value());
    EXPECT_EQ(sdk.on_screen()->id, kRewardedPlacement);
    ASSERT_TRUE(sdk.close_on_screen());
    seconds(1.0f);
    EXPECT_EQ(results, std::vector<std::string>{"skipped"});
    EXPECT_FALSE(sdk.showing());
}

}  // namespace
