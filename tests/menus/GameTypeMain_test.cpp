/*
 * Plays through the game-type screen of the menu scene by pressing its buttons by path, then
 * checks which screens are shown, which settings are saved and which scene is loaded. A probe
 * added to a hidden screen records the saved mode at the moment that screen appears, so the order
 * of saving and showing can be tested. Loading a scene replaces its objects, so the tests look
 * them up again by path afterwards.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "ads/Data.h"
#include "menus/GameTypeMain.h"
#include "platform/net/Network.h"
#include "platform/scene/SceneManager.h"
#include "progress/Preferences.h"

using namespace platform;

namespace {

// Notes the saved game mode at the moment its object is shown, in counts the test owns (a
// scene load destroys the probe).
struct Seen {
    int shown = 0;
    int saved_mode = -1;
};

class ModeProbe : public Behaviour {
public:
    // Must be set before the object is next shown, as on_enable uses it unchecked. The tests add
    // the probe to screens that are still hidden.
    Seen* seen = nullptr;
    void on_enable() override {
        ++seen->shown;
        // The -1 stands for a mode that was not saved.
        seen->saved_mode = SettingsStore::current().get_int("gameMode", -1);
    }
};

class GameType : public MenuFixture {
protected:
    // Looks the component up on each call, because a reference kept across a scene load would
    // point to a destroyed object.
    GameTypeMain& screen() { return *find("Canvas/GameType").get_component<GameTypeMain>(); }
    // A failed ASSERT leaves just this helper; the test that called it goes on.
    void open_screen() {
        ASSERT_TRUE(press("Canvas/MainMenu/Play"));
        ASSERT_TRUE(shown("Canvas/GameType"));
    }
};

TEST_F(GameType, InterstitialsOnOddActivationsUpToTheFifteenth) {
    open_menu();
    for (int activation = 1; activation <= 20; ++activation) {
        open_screen();
        // True for 1, 3, 5 and so on up to 15, eight times in all. On even activations the ad
        // object must be hidden again, and 17 and 19 no longer show it although the counter runs
        // on to 20.
        const bool odd_up_to_15 = activation <= 15 && activation % 2 == 1;
        EXPECT_EQ(shown("Canvas/GameType/Interstitial"), odd_up_to_15) << activation;
        EXPECT_EQ(screen().ra_counter(), activation);
        ASSERT_TRUE(press("Canvas/GameType/Back"));
    }
    // A new menu scene counts from the start again.
    ASSERT_TRUE(scene_manager().load_now("MainMenu"));
    frames(2);
    open_screen();
    EXPECT_TRUE(shown("Canvas/GameType/Interstitial"));
    EXPECT_EQ(screen().ra_counter(), 1);
}

TEST_F(GameType, EachModeIsSavedBeforeTheItemScreenShows) {
    struct Case {
        const char* button;
        int mode;
    };
    open_menu();
    Seen items;
    // Added once, the probe stays on the item screen through all five rounds.
    find("Canvas/ItemSelection").add_component<ModeProbe>()->seen = &items;
    int shown_before = 0;
    for (Case c : {Case{"Bike", 3}, Case{"Challenge", 2}, Case{"Tank", 4}, Case{"Jet", 5},
                   Case{"Ship", 6}}) {
        open_screen();
        ASSERT_TRUE(press((std::string("Canvas/GameType/") + c.button).c_str()));
        // Counting up by one per round also catches a screen that is shown twice for a single
        // press.
        EXPECT_EQ(items.shown, ++shown_before) << c.button;
        EXPECT_EQ(items.saved_mode, c.mode) << c.button;
        EXPECT_FALSE(shown("Canvas/GameType"));
        // Two steps back, from the items to the modes and on to the main menu, where open_screen
        // has to start.
        ASSERT_TRUE(press("Canvas/ItemSelection/Back"));
        ASSERT_TRUE(press("Canvas/GameType/Back"));
    }
}

TEST_F(GameType, FreeRoamLoadsItsSceneWithoutItemOrLevelSelection) {
    open_menu();
    // Three separate records: the wait screen must appear once with mode 1 already saved, and the
    // other two must not appear at all.
    Seen items, levels, wait;
    find("Canvas/ItemSelection").add_component<ModeProbe>()->seen = &items;
    find("Canvas/LevelSelectionScroll").add_component<ModeProbe>()->seen = &levels;
    find("Canvas/PleaseWait").add_component<ModeProbe>()->seen = &wait;
    open_screen();
    ASSERT_TRUE(press("Canvas/GameType/FreeMode"));  // outside a frame: the load is at once
    EXPECT_EQ(scene_manager().current_name(), "FreeMode");
    EXPECT_EQ(SettingsStore::current().get_int("gameMode", -1), 1);
    EXPECT_EQ(wait.shown, 1);
    EXPECT_EQ(wait.saved_mode, 1);
    EXPECT_EQ(items.shown + levels.shown, 0);
    // A new player never chose a character: free roam plays the first one.
    EXPECT_EQ(SettingsStore::current().get_int("itemselected", -1), 1);
    frames(2);
    EXPECT_EQ(log_.count(LogLevel::Error), 0);
}

// A load that fails must not strand the player: the old scene stays current, the wait screen is
// down and the mode buttons are still up.
TEST_F(GameType, AnUnknownFreeRoamSceneLeavesTheScreenUsable) {
    open_menu();
    open_screen();
    screen().FreeModeScene = "NoSuchScene";
    ASSERT_TRUE(press("Canvas/GameType/FreeMode"));
    frames(1);
    EXPECT_EQ(scene_manager().current_name(), "MainMenu");
    EXPECT_FALSE(shown("Canvas/PleaseWait"));
    EXPECT_TRUE(shown("Canvas/GameType"));
}

TEST_F(GameType, TheFreeRoamVideoSwapsTheButtonsUntilTheMenuReloads) {
    open_menu();
    open_screen();
    // Puts the buttons by hand into the state in which the video has yet to be watched.
    find("Canvas/GameType/FreeMode").set_active(false);
    find("Canvas/GameType/FreeModeVideo").set_active(true);
    ASSERT_TRUE(press("Canvas/GameType/FreeModeVideo"));
    // The press stores which reward is due. Without a video controller it just logs a warning, so
    // the test reports the video as watched itself.
    EXPECT_EQ(Data::value, reward_value(RewardCode::FreeMode));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "no rewarded-video controller"));
    EXPECT_TRUE(shown("Canvas/GameType/FreeModeVideo"));  // nothing watched yet
    Data::RewardedAdWatched();                            // the network reports the video watched
    EXPECT_TRUE(shown("Canvas/GameType/FreeMode"));
    EXPECT_FALSE(shown("Canvas/GameType/FreeModeVideo"));
    EXPECT_EQ(SettingsStore::current().get_int("freeModeVideo", 0), 1);
    // The swap is not carried over by the saved flag: after a reload the buttons stand as the
    // scene file has them, even though freeModeVideo is 1.
    ASSERT_TRUE(scene_manager().load_now("MainMenu"));
    frames(2);
    open_screen();
    EXPECT_TRUE(shown("Canvas/GameType/FreeMode"));  // as the scene sets them
    EXPECT_FALSE(shown("Canvas/GameType/FreeModeVideo"));
}

TEST_F(GameType, RateUsNeedsANetworkAndMakesNoNoticeWithout) {
    Preferences::Instance().Coins(1234);
    open_menu();
    open_screen();
    frames(1);  // the screen's first frame writes the coins
    EXPECT_EQ(text_of("Canvas/GameType/Coins"), "1234");
    // The changed balance must not appear on the next frame, which shows that the text is written
    // once and not on every frame.
    Preferences::Instance().Coins(99);
    frames(1);
    EXPECT_EQ(text_of("Canvas/GameType/Coins"), "1234");  // not refreshed while it stays up
    Network& net = world().service<Network>();
    // Without a network the press does nothing visible: no notice and no opened page. Mobile data
    // is enough for the second press to open the store page.
    net.set_reachability_override(Reachability::NotReachable);
    ASSERT_TRUE(press("Canvas/GameType/RateUs"));
    EXPECT_FALSE(shown("Canvas/NoInternet"));
    EXPECT_TRUE(world().service<App>().opened_urls().empty());
    net.set_reachability_override(Reachability::ViaCarrierData);
    ASSERT_TRUE(press("Canvas/GameType/RateUs"));
    EXPECT_EQ(world().service<App>().opened_urls(),
              std::vector<std::string>{"market://details?id=com.mechashift.test"});
    ASSERT_TRUE(press("Canvas/GameType/Back"));
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    EXPECT_FALSE(shown("Canvas/GameType"));
}

}  // namespace
