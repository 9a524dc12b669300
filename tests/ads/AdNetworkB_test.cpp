/*
 * Feeds text events to the network B adapter and checks the payouts, reloads, preloads and
 * listener volume that follow. Events come either through the SDK, which reaches the adapter by
 * its registered object name, or by a direct call to the handler. Who gets paid depends on the
 * static Data::value, and the handler acts only while the network is reachable, so the fixture
 * forces that on.
 */
#include <gtest/gtest.h>

#include "ads/AdNetworkB.h"
#include "ads/Data.h"
#include "menus/StoreSelection.h"
#include "progress/Preferences.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/audio/Sound.h"
#include "platform/net/Network.h"
#include "platform/store/SettingsStore.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class NetworkB : public testing_support::WorldFixture {
protected:
    // GamePlay is loaded before the adapter is created, so that going to MainMenu later is a real
    // scene change. The SDK key is static and must be set before the component is added.
    NetworkB() {
        world().service<Network>().set_reachability_override(Reachability::ViaLocalNetwork);
        use_scene_dir({"Splash", "MainMenu", "GamePlay"});
        for (const char* s : {"Splash", "MainMenu", "GamePlay"})
            write_scene(s, R"({"objects": []})");
        EXPECT_TRUE(scene_manager().load_now("GamePlay"));
        AdNetworkB::sdkKey = "test-key";
        adapter = world().create_object("NetworkB").add_component<AdNetworkB>();
        frames(1);
    }
    AdSdkB& sdk() { return world().service<AdSdkB>(); }
    // Start-up already accounts for one of these loads, so the tests expect 1 plus the reloads
    // they cause.
    int reloads() { return sdk().count("load_rewarded_interstitial"); }

    AdNetworkB* adapter = nullptr;
};

TEST_F(NetworkB, StartsTheSdkAndListensByName) {
    EXPECT_TRUE(sdk().initialized());
    EXPECT_EQ(sdk().listener_name(), "NetworkB");
    EXPECT_EQ(reloads(), 1);
    EXPECT_EQ(sdk().count("preload_interstitial"), 1);
}

TEST_F(NetworkB, EveryRewardEventPaysAgainWhileTheCodeStaysSet) {
    // Code 8: the coin store's single video.
    world().create_object("Store").add_component<StoreSelection>();
    const int coins = Preferences::Instance().Coins();
    Data::value = 8;
    // Muted first, so that the volume of 1 checked below can only come from the reward event.
    world().service<Sound>().set_listener_volume(0.0f);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(sdk().inject_event("REWARDAPPROVEDINFO|10"));
        frames(2);
    }
    EXPECT_EQ(Preferences::Instance().Coins(), coins + 2 * StoreSelection::kSingleVideoCoins);
    EXPECT_EQ(Data::value, 8);
    EXPECT_EQ(SettingsStore::current().get_string("a", ""), "rewarded ad is called");
    EXPECT_EQ(world().service<Sound>().listener_volume(), 1.0f);
    // One load at start-up and one after each of the two rewards.
    EXPECT_EQ(reloads(), 3);
}

TEST_F(NetworkB, EventsWhileOfflineAreIgnoredEvenARewardEvent) {
    world().create_object("Store").add_component<StoreSelection>();
    const int coins = Preferences::Instance().Coins();
    Data::value = 8;
    world().service<Network>().set_reachability_override(Reachability::NotReachable);
    adapter->onNetworkBEventReceived("REWARDAPPROVEDINFO|10");
    adapter->onNetworkBEventReceived("LOADFAILED");
    EXPECT_EQ(Preferences::Instance().Coins(), coins);
    // An offline failure is not even counted, so it uses up none of the allowed reloads.
    EXPECT_EQ(adapter->count, 0);
    EXPECT_EQ(reloads(), 1);
}

TEST_F(NetworkB, ShowsAndHidesRestoreTheVolumeAndADisplayPreloadsTheNext) {
    struct Case {
        const char* event;
        int preloads;
    };
    const Case cases[] = {{"DISPLAYEDINTER", 1}, {"VIDEOBEGAN", 1}, {"HIDDENINTER", 0},
                          {"VIDEOSTOPPED", 0},   {"LOADEDINTER", 0}};
    for (const Case& c : cases) {
        world().service<Sound>().set_listener_volume(0.0f);
        // The SDK's counts keep growing from case to case, so each case compares against its own
        // starting value.
        const int before = sdk().count("preload_interstitial");
        adapter->onNetworkBEventReceived(c.event);
        EXPECT_EQ(sdk().count("preload_interstitial") - before, c.preloads) << c.event;
        // LOADEDINTER is the one event here that neither shows nor hides an advert, so the volume
        // stays muted.
        EXPECT_EQ(world().service<Sound>().listener_volume(),
                  std::string(c.event) == "LOADEDINTER" ? 0.0f : 1.0f)
            << c.event;
    }
}

TEST_F(NetworkB, AHundredFailuresStopTheReloadsUntilTheMenuScene) {
    // 105 failures overshoot the limit: count stops at kMaxReloads, and the later failures request
    // nothing.
    for (int i = 0; i < 105; ++i) adapter->onNetworkBEventReceived("LOADFAILED");
    EXPECT_EQ(adapter->count, AdNetworkB::kMaxReloads);
    EXPECT_EQ(reloads(), 1 + AdNetworkB::kMaxReloads);

    // Entering the menu scene clears count while the adapter lives on. The next failure is
    // therefore counted as 1 and reloads once more, giving 1 + kMaxReloads + 1 loads in total.
    ASSERT_TRUE(scene_manager().load_now("MainMenu"));
    ASSERT_TRUE(adapter != nullptr);
    adapter->onNetworkBEventReceived("LOADFAILED");
    EXPECT_EQ(adapter->count, 1);
    EXPECT_EQ(reloads(), 2 + AdNetworkB::kMaxReloads);
}

}  // namespace

