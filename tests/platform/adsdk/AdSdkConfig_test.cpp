/*
 * Checks that configure_ad_sdks turns JSON text into settings of the three ad network services of
 * a world and returns the number of errors. One test reads valid settings back from each service
 * and then loads an ad to see them act. The other feeds in malformed entries and expects a logged
 * error with the path of the entry, while the checked settings keep their defaults.
 */
#include <gtest/gtest.h>

#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/adsdk/AdSdkConfig.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

using AdSdkConfigTest = testing_support::WorldFixture;

TEST_F(AdSdkConfigTest, ScenarioSettingsReachEachNetwork) {
    // A plain true or false for an ad kind becomes a fill list with one element, as in {false} for
    // A's interstitial, while the object form can give a list and further settings.
    const int errors = configure_ad_sdks(world(), R"({
        "A": {"interstitial": false, "rewarded": {"fill": [false, true], "load_latency_s": 1.5,
              "show": "skipped"}, "banner": true, "reward_amount": 10},
        "B": {"interstitial": true, "rewarded": true, "reachable": false, "watch_s": 2},
        "C": {"rewarded": false, "video": true}})");
    EXPECT_EQ(errors, 0);
    AdSdkA& a = world().service<AdSdkA>();
    EXPECT_EQ(a.settings(AdKind::Interstitial).fill, std::vector<bool>{false});
    EXPECT_EQ(a.settings(AdKind::Rewarded).fill, (std::vector<bool>{false, true}));
    EXPECT_FLOAT_EQ(a.settings(AdKind::Rewarded).load_latency_s, 1.5f);
    EXPECT_EQ(a.settings(AdKind::Rewarded).show, AdShowOutcome::Skipped);
    EXPECT_EQ(a.reward().amount, 10);
    AdSdkB& b = world().service<AdSdkB>();
    EXPECT_FALSE(b.reachable());
    EXPECT_FLOAT_EQ(b.watch_s(), 2.0f);
    AdSdkC& c = world().service<AdSdkC>();
    EXPECT_EQ(c.settings(AdKind::Rewarded).fill, std::vector<bool>{false});

    // And the settings act: A's interstitial finds no fill.
    std::string failure;
    // The callback writes to failure by reference, so failure is declared first and outlives the
    // ad.
    InterstitialAd ad = a.create_interstitial(
        "unit-inter", {.failed_to_load = [&](const std::string& m) { failure = m; }});
    a.load_interstitial(ad, {});
    seconds(0.5f);
    EXPECT_EQ(failure, AdSdk::kNoFillMessage);
}

TEST_F(AdSdkConfigTest, BadEntriesAreLoggedAndKeepTheDefaults) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The misspelt key is deliberate. The two large amounts lie just outside 32 bits: 4294967306
    // is 2^32 + 10 and would silently become 10 if it were cut to 32 bits, and -2147483649 is one
    // below the smallest int.
    const Case cases[] = {
        {R"({"A": {"interstital": false}})",
         "'ads.A.interstital' is not a setting of ad network A"},
        {R"({"A": {"rewarded": "yes"}})", "'ads.A.rewarded' expected true/false"},
        {R"({"A": {"rewarded": {"fill": []}}})", "'ads.A.rewarded.fill' expected true/false or"},
        {R"({"A": {"rewarded": {"show": "maybe"}}})", "'ads.A.rewarded.show' expected \"watched\""},
        {R"({"A": {"watch_s": -1}})", "'ads.A.watch_s' expected 0 to 3600 seconds"},
        {R"({"C": {"reward_amount": 5}})", "'ads.C.reward_amount' is not a setting"},
        {R"({"A": {"reward_amount": 4294967306}})", "'ads.A.reward_amount' whole number out of range"},
        {R"({"A": {"reward_amount": -2147483649}})", "'ads.A.reward_amount' whole number out of range"},
        {R"({"D": {}})", "'ads.D' is not an ad network"},
        {R"({"A": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Clearing the log keeps an error of an earlier case from satisfying this one. The world
        // is not renewed, so a wrongly applied default-breaking value would also show up in later
        // cases.
        log_.clear();
        EXPECT_GE(configure_ad_sdks(world(), c.json), 1);
        EXPECT_TRUE(log_.contains(LogLevel::Error, c.error));
        const AdSdkA& a = world().service<AdSdkA>();
        EXPECT_EQ(a.settings(AdKind::Interstitial).fill, std::vector<bool>{true});
        EXPECT_EQ(a.settings(AdKind::Rewarded).fill, std::vector<bool>{true});
        EXPECT_EQ(a.settings(AdKind::Rewarded).show, AdShowOutcome::Watched);
        EXPECT_FLOAT_EQ(a.watch_s(), AdSdk::kDefaultWatch_s);
    }
}

}  // namespace
