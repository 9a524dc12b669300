/*
 * Activates placement panels and checks which network is asked to show an advert and where the
 * placement's walk stops. With a fast ping the location's own rule applies first; otherwise, or
 * when that shows nothing, the placement walks AdPriority0 to AdPriority3, where 0 and 1 mean
 * network A, 2 means C and 3 means B. The walk position is the placement's own count, while
 * adsCount and the priorities are static and shared. No network fills at first, so a test turns on
 * the adverts it needs.
 */
#include <gtest/gtest.h>

#include "ads/AdNetworkA.h"
#include "ads/AdsIds_Zorv.h"
#include "ads/Adscaller_Zorv.h"
#include "connectivity/CheckInternetPing_Corvane.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/net/Network.h"
#include "platform/store/SettingsStore.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

using Loc = Adscaller_Zorv::AdLocation;

class Placement : public testing_support::WorldFixture {
protected:
    // The fills are switched off before networks C and B are initialized, so that no load begun at
    // start-up can succeed. The ping answers with 40, which counts as fast; the slow case further
    // down uses 120.
    Placement() {
        Network& net = world().service<Network>();
        net.set_reachability_override(Reachability::ViaLocalNetwork);
        net.set_ping_override(PingSimulation{PingSimulation::Outcome::Answers, 40, 1});
        world().create_object("Internet").add_component<CheckInternetPing_Corvane>();
        a().set_fill(AdKind::Interstitial, false);
        c().set_fill(AdKind::Interstitial, false);
        b().set_fill(AdKind::Interstitial, false);
        c().initialize("test-game", false);
        b().set_sdk_key("test-key");
        b().initialize();
        AdNetworkA::interstitialID = "test-interstitial";
    }
    AdSdkA& a() { return world().service<AdSdkA>(); }
    AdSdkB& b() { return world().service<AdSdkB>(); }
    AdSdkC& c() { return world().service<AdSdkC>(); }

    // A placement on an inactive panel; show() activates it.
    Adscaller_Zorv* placement(Loc location, const char* name = "Panel") {
        SceneObject panel = world().create_object(name);
        // The panel is made inactive before the component is added, because activation is what
        // starts a placement. Otherwise it could run before its location and cover are set.
        panel.set_active(false);
        auto* p = panel.add_component<Adscaller_Zorv>();
        p->adLocation = location;
        p->AdloadP = world().create_object(std::string(name) + "Cover", panel);
        return p;
    }
    // Switching off first gives a panel that is already active a fresh activation too. The frames
    // let the placement finish its work, which is not done at the moment of activation.
    void show(Adscaller_Zorv* p) {
        p->object().set_active(false);
        p->object().set_active(true);
        frames(3);
    }
    void load_network_a() {
        a().set_fill(AdKind::Interstitial, true);
        AdNetworkA::RequestInterstitial();
        seconds(0.4f);
        ASSERT_TRUE(AdNetworkA::IsInterstitialReady());
    }
    int shows_a() { return a().count("show_interstitial"); }
    int shows_b() { return b().count("show_interstitial"); }
    int shows_c() { return c().count("show"); }
};

TEST_F(Placement, TheFirstMainMenuVisitShowsNothingTheNextShowsNetworkA) {
    load_network_a();
    Adscaller_Zorv* menu = placement(Loc::MainMenu);
    // Network A is already loaded, so the missing show comes from the first-visit rule and not
    // from a lack of adverts. The visit still raises adsCount to 1.
    show(menu);
    EXPECT_EQ(shows_a(), 0);
    EXPECT_EQ(AdsIds_Zorv::adsCount, 1);
    show(menu);
    EXPECT_EQ(shows_a(), 1);
}

TEST_F(Placement, TheWalkSkipsPositionsThatAreNoNetwork) {
    struct Case {
        int priorities[4];
        bool c_ready;
        int c_shows;
        int count_after;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, false, 0, 4},  // nothing ready anywhere: the walk ends past the list
        {{0, 1, 2, 3}, true, 1, 0},   // A, A, then C shows
        {{4, -1, 9, 2}, true, 1, 0},  // three no-ops, then C
        {{4, -1, 9, 7}, true, 0, 4},  // no network in the list at all
    };
    // Each row uses a new placement, since an old one would carry on from the position where its
    // last walk ended.
    for (const Case& k : cases) {
        AdsIds_Zorv::AdPriority0 = k.priorities[0];
        AdsIds_Zorv::AdPriority1 = k.priorities[1];
        AdsIds_Zorv::AdPriority2 = k.priorities[2];
        AdsIds_Zorv::AdPriority3 = k.priorities[3];
        c().set_fill(AdKind::Interstitial, k.c_ready);
        seconds(1.2f);  // the last video ends and a load under the new fill has finished
        ASSERT_EQ(c().is_ready(), k.c_ready);
        // Cleared so that c_shows is the number for this row alone.
        c().clear_records();
        Adscaller_Zorv* end = placement(Loc::GameEnd);
        show(end);
        EXPECT_EQ(shows_c(), k.c_shows) << k.priorities[0] << k.priorities[3];
        EXPECT_EQ(end->count, k.count_after) << k.priorities[0] << k.priorities[3];
        end->object().set_active(false);
    }
    // Two rows showed an advert and the stored value is still 1, so it is a mark and not a running
    // total.
    EXPECT_EQ(SettingsStore::current().get_int("AdsShow", 0), 1);
}

TEST_F(Placement, EachPlacementKeepsItsOwnWalkPosition) {
    Adscaller_Zorv* first = placement(Loc::GameEnd, "First");
    show(first);
    // Four priorities were tried without a show, so the position has gone through 0, 1, 2 and 3
    // and rests at 4, one past the list.
    EXPECT_EQ(first->count, 4);
    EXPECT_EQ(AdsIds_Zorv::adsCount, 1);

    // Network B fills now: a fresh placement reaches it at the end of its walk...
    b().set_fill(AdKind::Interstitial, true);
    b().preload_interstitial();
    seconds(0.4f);
    ASSERT_TRUE(b().has_preloaded_interstitial());
    Adscaller_Zorv* second = placement(Loc::GameEnd, "Second");
    show(second);
    EXPECT_EQ(shows_b(), 1);
    EXPECT_EQ(second->count, 0);
    // ...while the first, stuck past the list, tries nothing.
    seconds(1.0f);
    // Preloads are compared as well as shows, because an attempt on network B can end in a preload
    // without any show.
    const int preloads = b().count("preload_interstitial");
    show(first);
    EXPECT_EQ(shows_b(), 1);
    EXPECT_EQ(b().count("preload_interstitial"), preloads);
    EXPECT_EQ(first->count, 4);
}

TEST_F(Placement, OnHuaweiAndHonorEveryLocationTriesNetworkCFirst) {
    AdsIds_Zorv::IsHuwaieDevice = true;
    c().set_fill(AdKind::Interstitial, true);
    // Network C was first initialized while its fill was off, so it is initialized again now that
    // a load can succeed.
    c().initialize("test-game", false);
    int expected = 0;
    for (Loc where : {Loc::MainMenu, Loc::Selection, Loc::Pause, Loc::GameEnd}) {
        seconds(1.0f);  // the last video ends and the placement loads again
        ASSERT_TRUE(c().is_ready());
        // A new placement for each location keeps the walk position of one from affecting the
        // next.
        show(placement(where));
        EXPECT_EQ(shows_c(), ++expected) << static_cast<int>(where);
    }
    // Even MainMenu shows on its first visit here, and adsCount stays at 0, so the first-visit
    // rule plays no part on these devices.
    EXPECT_EQ(AdsIds_Zorv::adsCount, 0);
    EXPECT_EQ(shows_a(), 0);
}

TEST_F(Placement, PauseFallsBackFromCToBThenPreloadsBAndTriesA) {
    // Only network A has an advert, so the pause rule has to go through both of the others before
    // it gets there.
    load_network_a();
    Adscaller_Zorv* pause = placement(Loc::Pause);
    show(pause);
    EXPECT_EQ(shows_c(), 0);
    EXPECT_EQ(shows_b(), 0);
    // The fixture initializes network B without preloading, so this one preload comes from the
    // failed attempt.
    EXPECT_EQ(b().count("preload_interstitial"), 1);
    EXPECT_EQ(shows_a(), 1);
}

TEST_F(Placement, TwoPlacementsInOneFrameTheSecondShowsNothing) {
    load_network_a();
    Adscaller_Zorv* one = placement(Loc::Selection, "One");
    Adscaller_Zorv* two = placement(Loc::Selection, "Two");
    // Both panels are activated before any frame runs, so the two placements compete within the
    // same frame.
    one->object().set_active(true);
    two->object().set_active(true);
    frames(3);
    // A value of 1, not 2, shows that the second placement stopped before it was counted, and not
    // merely that network A had nothing left.
    EXPECT_EQ(AdsIds_Zorv::adsCount, 1);
    EXPECT_EQ(shows_a(), 1);
}

TEST_F(Placement, OfflineOrASlowPingShowsNoPlacementAdvert) {
    load_network_a();
    world().service<Network>().set_reachability_override(Reachability::NotReachable);
    Adscaller_Zorv* menu = placement(Loc::Selection);
    show(menu);
    EXPECT_EQ(AdsIds_Zorv::adsCount, 0);
    EXPECT_EQ(shows_a(), 0);

    // Reachable but slow: the location's rule is skipped, network A is tried as a walk step.
    world().service<Network>().set_reachability_override(Reachability::ViaLocalNetwork);
    world().service<Network>().set_ping_override(
        PingSimulation{PingSimulation::Outcome::Answers, 120, 1});
    // The same placement is used again, so its show also proves that the offline visit did not use
    // up the walk.
    show(menu);
    EXPECT_EQ(AdsIds_Zorv::adsCount, 0);
    EXPECT_EQ(shows_a(), 1);
}

TEST_F(Placement, SdkFailuresAreLoggedAndNetworkCsAlsoDropsTheCover) {
    struct Case {
        AdSdk* sdk;
        const char* call;
        int priority;
        bool cover_destroyed;
    };
    const Case cases[] = {{&c(), "is_ready", 2, true},
                          {&b(), "has_preloaded_interstitial", 3, false}};
    for (const Case& k : cases) {
        // Putting the failing network at the first position makes it the first step of the walk.
        AdsIds_Zorv::AdPriority0 = k.priority;
        k.sdk->fail_call(k.call, std::string("simulated ") + k.call + " failure");
        Adscaller_Zorv* end = placement(Loc::GameEnd);
        // The handle is copied before the show so that it can be tested afterwards; it turns false
        // once the cover is destroyed.
        SceneObject cover = end->AdloadP;
        log_.clear();
        show(end);
        EXPECT_TRUE(log_.contains(LogLevel::Error, std::string("simulated ") + k.call + " failure"))
            << k.call;
        EXPECT_EQ(static_cast<bool>(cover), !k.cover_destroyed) << k.call;
        // Had the walk gone on with no network filling, the position would be 4.
        EXPECT_EQ(end->count, 0) << k.call;  // the failing step ends the walk
        // The SDK objects outlive the row, so a failure left switched on would carry over into the
        // next one.
        k.sdk->clear_call_failures();
        end->object().set_active(false);
    }
}

}  // namespace
