/*
 * Checks the simulated advert SDK: loads, shows, banners, native adverts, injected events and
 * forced failures. A call such as load or show only starts something; its results come back
 * through handlers on a later frame, timed by the latencies the test sets. The handlers write into
 * one shared trace, so a test compares the exact order of events. Helpers clear the trace after
 * loading, which leaves only what the show itself causes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/adsdk/AdSdkA.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Makes one SDK call from inside a frame, as game behaviours do.
class CallsInUpdate : public Behaviour {
public:
    // Holds one waiting call. The exchange in on_update empties it before running it, so it runs
    // once, and a call set while it runs is kept for the next update.
    std::function<void()> call;
    void on_update() override {
        if (auto f = std::exchange(call, {})) f();
    }
};

class AdSdkATest : public testing_support::WorldFixture {
protected:
    AdSdkATest() : sdk(world().service<AdSdkA>()) {}

    // These handlers only record; the checks on thread and timing are made in the rewarded set
    // below. A test may replace single handlers in the returned copy.
    InterstitialHandlers traced_interstitial() {
        InterstitialHandlers h;
        h.loaded = [this] { trace.push_back("loaded"); };
        h.failed_to_load = [this](const std::string& m) { trace.push_back("failed: " + m); };
        h.opening = [this] { trace.push_back("opening"); };
        h.closed = [this] { trace.push_back("closed"); };
        return h;
    }
    RewardedHandlers traced_rewarded() {
        RewardedHandlers h;
        auto note = [this](std::string what) {
            // Every event must come on the main thread and never inside an SDK call.
            EXPECT_EQ(std::this_thread::get_id(), main_thread);
            // The flag is raised only by the show helper, so a test that calls the SDK directly
            // gets the thread check but not this one.
            EXPECT_FALSE(inside_call) << what << " arrived inside the call";
            trace.push_back(std::move(what));
        };
        h.loaded = [note] { note("loaded"); };
        h.failed_to_load = [note](const std::string& m) { note("failed to load: " + m); };
        h.opening = [note] { note("opening"); };
        h.failed_to_show = [note](const std::string& m) { note("failed to show: " + m); };
        h.earned_reward = [note](const AdReward& r) { note("earned " + std::to_string(r.amount)); };
        h.closed = [note] { note("closed"); };
        return h;
    }
    // Each call makes a new advert. Clearing the trace drops its "loaded", so the caller compares
    // only what happens from the show on.
    RewardedAd loaded_rewarded() {
        RewardedAd ad = sdk.create_rewarded("unit-rewarded", traced_rewarded());
        sdk.load_rewarded(ad, request);
        seconds(0.5f);
        EXPECT_TRUE(sdk.is_rewarded_loaded(ad));
        trace.clear();
        return ad;
    }
    // Raises the flag around the SDK call so that a handler run from inside it fails the test.
    void show(RewardedAd ad) {
        inside_call = true;
        sdk.show_rewarded(ad);
        inside_call = false;
    }

    AdSdkA& sdk;
    AdRequest request{{"test-device-1"}};
    std::vector<std::string> trace;
    bool inside_call = false;
    // Taken while the fixture is built, so it is the thread the test body runs on.
    std::thread::id main_thread = std::this_thread::get_id();
};

TEST_F(AdSdkATest, LoadEndsAfterItsRealTimeLatencyWithTheFillResult) {
    struct Case {
        bool fill;
        float time_scale;  // adverts load while the game is paused
        const char* event;
    };
    // The third case stops the game clock: the latency counts real time, so the load still ends on
    // schedule.
    for (const Case& c : {Case{true, 1.0f, "loaded"}, Case{false, 1.0f, "failed: No fill."},
                          Case{true, 0.0f, "loaded"}}) {
        SCOPED_TRACE(c.event);
        trace.clear();
        world().clock().set_time_scale(c.time_scale);
        sdk.set_fill(AdKind::Interstitial, c.fill);
        sdk.set_load_latency(AdKind::Interstitial, 0.5f);
        InterstitialAd ad = sdk.create_interstitial("unit-inter", traced_interstitial());
        sdk.load_interstitial(ad, request);
        // The waits bracket the latency of 0.5 seconds: nothing at 0.4, the result by 0.6.
        seconds(0.4f);
        EXPECT_TRUE(trace.empty());
        EXPECT_FALSE(sdk.is_interstitial_loaded(ad));
        seconds(0.2f);
        EXPECT_EQ(trace, std::vector<std::string>{c.event});
        EXPECT_EQ(sdk.is_interstitial_loaded(ad), c.fill);
    }
}

TEST_F(AdSdkATest, FillSequenceIsTakenInTurnAndItsLastValueRepeats) {
    // Four loads draw no fill, fill, no fill, and then the last value again.
    sdk.set_fill_sequence(AdKind::Interstitial, {false, true, false});
    InterstitialAd ad = sdk.create_interstitial("unit-inter", traced_interstitial());
    for (int i = 0; i < 4; ++i) {
        sdk.load_interstitial(ad, request);
        seconds(0.5f);
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"failed: No fill.", "loaded", "failed: No fill.",
                                               "failed: No fill."}));
}

TEST_F(AdSdkATest, UnreachableNetworkFailsLoadsWithAMessage) {
    sdk.set_reachable(false);
    InterstitialAd inter = sdk.create_interstitial("unit-inter", traced_interstitial());
    sdk.load_interstitial(inter, request);
    std::string native_failure;
    // The native load has its own handlers and stays out of the trace. A delivered advert would
    // fail the test at once.
    sdk.load_native("unit-native", request,
                    {.loaded = [](NativeAd) { FAIL() << "no native advert without a network"; },
                     .failed_to_load = [&](const std::string& m) { native_failure = m; }});
    seconds(0.5f);
    EXPECT_EQ(trace,
              std::vector<std::string>{std::string("failed: ") + AdSdk::kUnreachableMessage});
    EXPECT_EQ(native_failure, AdSdk::kUnreachableMessage);
    EXPECT_FALSE(sdk.is_interstitial_loaded(inter));
}

TEST_F(AdSdkATest, WatchedRewardedVideoOpensEarnsThenClosesOnLaterFrames) {
    sdk.set_reward({"coins", 10});
    // No delay before opening and half a second on screen. The waits below check at 0.3 and 0.6
    // seconds, either side of the end.
    sdk.set_show_timing(0.0f, 0.5f);
    RewardedAd ad = loaded_rewarded();
    show(ad);
    EXPECT_TRUE(trace.empty());  // nothing inside show()
    // Showing uses the advert up at once, before any event has come; another show needs another
    // load.
    EXPECT_FALSE(sdk.is_rewarded_loaded(ad));
    frames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"opening"});
    seconds(0.3f);
    EXPECT_EQ(trace.size(), 1u);
    seconds(0.3f);
    // The reward comes before the close, so a closed handler can already know whether it was
    // earned.
    EXPECT_EQ(trace, (std::vector<std::string>{"opening", "earned 10", "closed"}));
}

TEST_F(AdSdkATest, EventsNeverArriveInTheFrameOfTheirCause) {
    sdk.set_show_timing(0.0f, 0.0f);
    RewardedAd ad = loaded_rewarded();
    auto* caller = world().create_object("Caller").add_component<CallsInUpdate>();
    // The call is made during a frame's update, with its events due at once. They still wait: the
    // trace is empty after that frame and holds all three after the next.
    caller->call = [&] { sdk.show_rewarded(ad); };  // zero latency: due at once
    frames(1);
    EXPECT_TRUE(trace.empty());
    frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"opening", "earned 1", "closed"}));

    // An event raised by a handler waits for the next frame too.
    RewardedHandlers h = traced_rewarded();
    h.loaded = [&] {
        trace.push_back("second loaded");
        // Raised from inside a handler while events are being delivered. It must not join that
        // same delivery, which is why the trace ends at "second loaded" for one frame.
        sdk.inject_event("rewarded_closed");
    };
    sdk.set_load_latency(AdKind::Rewarded, 0.0f);
    sdk.load_rewarded(sdk.create_rewarded("unit-rewarded", h), request);
    // Drops the events of the first show, so the checks below see only the new load and the event
    // it raises.
    trace.clear();
    frames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"second loaded"});
    frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"second loaded", "closed"}));
}

TEST_F(AdSdkATest, ShowOutcomes) {
    struct Case {
        AdShowOutcome outcome;
        bool load_first;
        std::vector<std::string> trace;
    };
    // A skipped video opens and closes without a reward. A failed show reports only the failure,
    // with no opening or close, and so does an advert shown before loading, even when the outcome
    // is set to Watched.
    const std::vector<Case> cases = {
        {AdShowOutcome::Skipped, true, {"opening", "closed"}},
        {AdShowOutcome::FailedToShow,
         true,
         {std::string("failed to show: ") + AdSdkA::kShowFailedMessage}},
        {AdShowOutcome::Watched,
         false,
         {std::string("failed to show: ") + AdSdkA::kNotReadyMessage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace.front());
        sdk.set_show_outcome(AdKind::Rewarded, c.outcome);
        RewardedAd ad = c.load_first ? loaded_rewarded()
                                     : sdk.create_rewarded("unit-rewarded", traced_rewarded());
        show(ad);
        seconds(1.0f);
        EXPECT_EQ(trace, c.trace);
        trace.clear();
    }
}

TEST_F(AdSdkATest, ThrowingHandlerIsLoggedAndLaterEventsStillArrive) {
    InterstitialHandlers h = traced_interstitial();
    // This replaces the tracing handler, so the single "loaded" in the trace below comes from the
    // rewarded advert.
    h.loaded = [] { throw std::runtime_error("handler broke"); };
    InterstitialAd bad = sdk.create_interstitial("unit-inter", h);
    RewardedAd good = sdk.create_rewarded("unit-rewarded", traced_rewarded());
    sdk.load_interstitial(bad, request);
    sdk.load_rewarded(good, request);  // due in the same frame, after the throwing one
    seconds(0.5f);
    EXPECT_TRUE(log_.contains(LogLevel::Error,
                              "'interstitial_loaded' event handler failed: handler broke"));
    EXPECT_EQ(trace, std::vector<std::string>{"loaded"});
    // The advert counts as loaded although its handler threw, so it can still be shown and its
    // other events arrive.
    sdk.show_interstitial(bad);
    seconds(1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdSdkATest, ClosedHandlerMayDestroyItsAdvertAndRequestTheNext) {
    // What a game adapter does: on close, replace the interstitial with a fresh one.
    InterstitialAd current;
    // The closed handler calls this function again, so an advert is destroyed from inside its own
    // event. The lambdas hold references to these locals, which live until the test ends.
    std::function<void()> request_next = [&] {
        if (current) sdk.destroy_interstitial(current);
        InterstitialHandlers h = traced_interstitial();
        h.closed = [&] {
            trace.push_back("closed");
            request_next();
        };
        current = sdk.create_interstitial("unit-inter", h);
        sdk.load_interstitial(current, request);
    };
    request_next();
    seconds(0.5f);
    const InterstitialAd first = current;
    sdk.show_interstitial(first);
    // No handler is set for this event; the count at the end shows that it is recorded all the
    // same.
    sdk.inject_event("interstitial_left_application");
    seconds(1.0f);
    EXPECT_FALSE(sdk.exists(first));
    EXPECT_TRUE(sdk.is_interstitial_loaded(current));
    // The last "loaded" belongs to the replacement requested by the closed handler.
    EXPECT_EQ(trace, (std::vector<std::string>{"loaded", "opening", "closed", "loaded"}));
    EXPECT_EQ(sdk.count("interstitial_left_application"), 1);
}

TEST_F(AdSdkATest, BannerCallsAreRecordedAndDestroyDropsItsEvents) {
    int loaded = 0;
    BannerView b = sdk.create_banner("unit-banner", AdSize::anchored_adaptive(412), AdPosition::Top,
                                     {.loaded = [&] { ++loaded; }});
    sdk.load_banner(b, request);
    seconds(0.5f);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(sdk.banner_state(b)->visible);
    sdk.hide_banner(b);
    EXPECT_FALSE(sdk.banner_state(b)->visible);
    sdk.load_banner(b, request);
    // Destroyed while its second load is still under way, so a result delivered later would reach
    // a banner that is gone.
    sdk.destroy_banner(b);
    seconds(0.5f);
    EXPECT_EQ(loaded, 1);  // the second load's result was dropped with the banner
    EXPECT_FALSE(sdk.banner_state(b));

    std::vector<std::string> calls;
    // The records hold calls and events together; only the calls are kept, to compare their order.
    for (const AdRecord& r : sdk.records())
        if (!r.is_event) calls.push_back(r.name + " " + r.id);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"create_banner unit-banner", "load_banner unit-banner",
                                        "hide_banner unit-banner", "load_banner unit-banner",
                                        "destroy_banner unit-banner"}));
    EXPECT_EQ(sdk.calls("create_banner")[0].detail, "AnchoredAdaptive 412 current at Top");
    EXPECT_EQ(sdk.calls("load_banner")[0].detail, "test devices: test-device-1");
}

TEST_F(AdSdkATest, AdaptiveBannerWithoutWidthFailsToLoad) {
    std::string message;
    BannerView b =
        sdk.create_banner("unit-banner", AdSize::anchored_adaptive(0), AdPosition::Bottom,
                          {.failed_to_load = [&](const std::string& m) { message = m; }});
    // Creating a banner of width 0 is accepted; the bad size is reported through the failure
    // handler once the load has run.
    sdk.load_banner(b, request);
    seconds(0.5f);
    EXPECT_EQ(message, AdSdkA::kInvalidSizeMessage);
}

TEST_F(AdSdkATest, NativeAdvertCarriesItsAssets) {
    NativeAdAssets assets;
    assets.headline = "Robot Racer";
    sdk.set_native_assets(assets);
    NativeAd ad;
    sdk.load_native("unit-native", request, {.loaded = [&](NativeAd a) { ad = a; }});
    seconds(0.5f);
    ASSERT_TRUE(sdk.native_assets(ad));
    EXPECT_EQ(sdk.native_assets(ad)->headline, "Robot Racer");
    SceneObject button = world().create_object("InstallButton");
    EXPECT_TRUE(sdk.register_call_to_action(ad, button));
    EXPECT_EQ(sdk.call_to_action(ad), button);
    // After this the handle finds no assets, and registering a button for it returns false rather
    // than throwing.
    sdk.destroy_native(ad);
    EXPECT_FALSE(sdk.native_assets(ad));
    EXPECT_FALSE(sdk.register_call_to_action(ad, button));
}

TEST_F(AdSdkATest, InjectedEventsArriveOnALaterFrame) {
    RewardedAd ad = sdk.create_rewarded("unit-rewarded", traced_rewarded());
    // Injecting the event also changes the advert's state: it counts as loaded below although no
    // load was requested.
    EXPECT_TRUE(sdk.inject_event("rewarded_loaded"));
    EXPECT_TRUE(sdk.inject_event("rewarded_earned"));
    EXPECT_TRUE(trace.empty());
    frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"loaded", "earned 1"}));
    EXPECT_TRUE(sdk.is_rewarded_loaded(ad));

    // False with a logged error for a name the SDK does not know. The banner event below has a
    // known name but no banner to go to, and is refused too.
    EXPECT_FALSE(sdk.inject_event("rewarded_exploded"));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "unknown event 'rewarded_exploded'"));
    EXPECT_FALSE(sdk.inject_event("banner_loaded"));  // no banner exists
}

TEST_F(AdSdkATest, FailingCallThrowsForTheCallersErrorHandling) {
    sdk.fail_call("show_interstitial", "SDK crashed");
    InterstitialAd ad = sdk.create_interstitial("unit-inter", traced_interstitial());
    EXPECT_THROW(sdk.show_interstitial(ad), AdSdkError);
    // The call is recorded even though it threw.
    EXPECT_EQ(sdk.count("show_interstitial"), 1);
    sdk.clear_call_failures();
    // The advert was not loaded, yet no exception comes: only a forced failure throws here.
    EXPECT_NO_THROW(sdk.show_interstitial(ad));
}

TEST_F(AdSdkATest, OnScreenUntilItEndsAndAPlayerCloseEndsItEarlyWithoutTheReward) {
    RewardedAd watched = loaded_rewarded();
    show(watched);
    // The advert counts as on screen as soon as show returns, before a frame has run or the
    // opening event has come.
    ASSERT_TRUE(sdk.on_screen().has_value());
    EXPECT_EQ(sdk.on_screen()->kind, AdKind::Rewarded);
    seconds(0.6f);
    EXPECT_FALSE(sdk.on_screen().has_value());  // watched to the end
    EXPECT_EQ(trace, (std::vector<std::string>{"opening", "earned 1", "closed"}));

    RewardedAd closed = loaded_rewarded();
    show(closed);
    // Gives the opening event time to arrive, so the early close has something to end.
    frames(2);
    EXPECT_TRUE(sdk.close_on_screen());
    EXPECT_FALSE(sdk.on_screen().has_value());
    EXPECT_FALSE(sdk.close_on_screen());
    // Waits past the point where the video would have ended by itself. Its planned reward and
    // close must not come after the early close.
    seconds(0.6f);
    EXPECT_EQ(trace, (std::vector<std::string>{"opening", "closed"}));  // once, no reward

    InterstitialAd inter = sdk.create_interstitial("unit-inter", traced_interstitial());
    sdk.load_interstitial(inter, request);
    seconds(0.5f);
    trace.clear();
    sdk.show_interstitial(inter);
    frames(2);
    EXPECT_TRUE(sdk.close_on_screen());
    seconds(0.6f);
    EXPECT_EQ(trace, (std::vector<std::string>{"opening", "closed"}));
}

}  // namespace
