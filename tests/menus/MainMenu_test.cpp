/*
 * Plays the shipped menu scene by button paths, Escape taps and raised reward events, then checks
 * which panels show and what was stored or opened. Tests start from open_menu, which opens the
 * MMValue gate unless told otherwise; only the first-run test leaves it closed. Stored values
 * change at once, while the coin text follows on the next frame, so the tests run a frame before
 * reading it. The last test uses RewardClose alone, without the scene.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "ads/RewardClose.h"
#include "menus/MainMenuCanvas.h"
#include "menus/MainMenuScript.h"
#include "platform/audio/Sound.h"
#include "platform/input/Input.h"
#include "platform/net/Network.h"
#include "progress/Preferences.h"

using namespace platform;

namespace {

using MainMenu = MenuFixture;

// A new player first meets the daily-reward panel; closing it opens the main menu for good.
// Until then it shows on every start, also when the calendar has nothing to offer that day.
TEST_F(MainMenu, FreshInstallReachesTheMenuThroughTheRewardPanel) {
    // The second round covers a day already claimed: the panel must still come up, just without
    // its Claim button, or a new player could not reach the menu.
    for (bool claimed_today : {false, true}) {
        // Clears the gate that the first round stored; without this the second round would start
        // as a returning player.
        SettingsStore::current().delete_all();
        if (claimed_today) {
            // A last claim date equal to the fixture's date counts as claimed today.
            SettingsStore::current().set_int(DailyRewards::kLastDateKey, static_cast<int>(date_));
            SettingsStore::current().set_int(DailyRewards::kLastDayKey, 1);
        }
        open_menu(false);
        EXPECT_FALSE(shown("Canvas/MainMenu")) << claimed_today;
        EXPECT_TRUE(shown("Canvas/DailyReward")) << claimed_today;
        EXPECT_EQ(shown("Canvas/DailyReward/Claim"), !claimed_today);
        ASSERT_TRUE(press("Canvas/DailyReward/Close"));
        EXPECT_EQ(SettingsStore::current().get_int("MMValue", 0), 1);
        EXPECT_TRUE(shown("Canvas/MainMenu"));
        EXPECT_FALSE(shown("Canvas/DailyReward"));
        // The next start goes straight to the menu.
        ASSERT_TRUE(scene_manager().load_now("MainMenu"));
        // The stored gate survives the reload, so the menu shows although nothing was passed to
        // open it.
        frames(2);
        EXPECT_TRUE(shown("Canvas/MainMenu")) << claimed_today;
        EXPECT_TRUE(MainMenuCanvas::Instance);
        EXPECT_TRUE(MainMenuScript::Instance);
    }
}

TEST_F(MainMenu, DailyPrizesPayADayOneToSixAndShowOnTheNextFrame) {
    struct Case {
        int day;
        int paid;
    };
    open_menu();
    int expected = 0;
    // Days 1 to 6 pay 1000 times the day; 0, 7, 8 and -2 pay nothing. The running total goes 3000,
    // 3000, 3000, 4000, 10000 and stays there for the last two.
    for (Case c : {Case{3, 3000}, Case{0, 0}, Case{8, 0}, Case{1, 1000}, Case{6, 6000}, Case{7, 0},
                   Case{-2, 0}}) {
        DailyRewards::prize_claimed.raise(c.day);
        expected += c.paid;
        // The store is read before a frame runs, since the payment happens inside raise. The text
        // needs the frame that follows.
        EXPECT_EQ(SettingsStore::current().get_int("coins", -1), expected) << c.day;
        frames(1);
        EXPECT_EQ(text_of("Canvas/MainMenu/Coins"), std::to_string(expected)) << c.day;
    }
    // Only the active canvas listens.
    find("Canvas").set_active(false);
    // Day 3 would pay 3000, but with the canvas inactive the total stays at 10000.
    DailyRewards::prize_claimed.raise(3);
    EXPECT_EQ(Preferences::Instance().Coins(), expected);
}

TEST_F(MainMenu, TheCalendarsClaimButtonPaysTheStreakDay) {
    // A claim made yesterday as day 2 makes today day 3 of the streak, which pays 3000.
    SettingsStore::current().set_int(DailyRewards::kLastDateKey, static_cast<int>(date_ - 1));
    SettingsStore::current().set_int(DailyRewards::kLastDayKey, 2);
    open_menu();
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    // With a prize waiting, a returning player gets the calendar as well as the menu, not in place
    // of it.
    EXPECT_TRUE(shown("Canvas/DailyReward"));
    EXPECT_EQ(text_of("Canvas/DailyReward/Day"), "Day 3");
    ASSERT_TRUE(press("Canvas/DailyReward/Claim"));
    frames(1);
    EXPECT_EQ(text_of("Canvas/MainMenu/Coins"), "3000");
    EXPECT_FALSE(press("Canvas/DailyReward/Claim"));  // taken away once claimed
}

TEST_F(MainMenu, EscapeAsksToRateUntilRatedAndIsIgnoredOffTheMenu) {
    open_menu();
    Input& input = world().service<Input>();
    // The middle round answers Yes and the others No. Neither button changes RateUs here, so
    // Escape asks again each time.
    for (int round = 0; round < 3; ++round) {
        input.tap_key("Escape");
        frames(2);  // down, then up again
        EXPECT_TRUE(shown("Canvas/RateUsPanel")) << round;
        EXPECT_FALSE(shown("Canvas/ExitPanel"));
        ASSERT_TRUE(press(round == 1 ? "Canvas/RateUsPanel/Yes" : "Canvas/RateUsPanel/No"));
        EXPECT_FALSE(shown("Canvas/RateUsPanel"));
        EXPECT_EQ(Preferences::Instance().RateUs(), 0);
    }
    // With the help panel up the main menu is hidden: the key does nothing.
    ASSERT_TRUE(press("Canvas/MainMenu/Help"));
    input.tap_key("Escape");
    frames(2);
    EXPECT_FALSE(shown("Canvas/RateUsPanel"));
    EXPECT_FALSE(shown("Canvas/ExitPanel"));
    ASSERT_TRUE(press("Canvas/Help/Back"));
    // A RateUs value of 1 is what turns Escape from the rating question to the exit question.
    Preferences::Instance().RateUs(1);
    input.tap_key("Escape");
    frames(1);
    EXPECT_TRUE(shown("Canvas/ExitPanel"));
    EXPECT_FALSE(shown("Canvas/RateUsPanel"));
}

TEST_F(MainMenu, ReturningFromAFrozenLevelRunsTheMenuAtNormalSpeed) {
    // The frozen clock and the paused sound stand for what a level can leave behind. They are set
    // before the scene loads, so opening the menu has to undo both.
    world().clock().set_time_scale(0.0f);
    Sound& sound = world().service<Sound>();
    sound.set_paused(true);
    open_menu();
    EXPECT_FLOAT_EQ(world().clock().time_scale(), 1.0f);
    EXPECT_FALSE(sound.paused());
    EXPECT_EQ(sound.music_clip().name, "menu_music");
    EXPECT_FLOAT_EQ(sound.music_track_volume(), 0.6f);
    EXPECT_EQ(world().service<App>().quality_level(), 4);
    EXPECT_TRUE(shown("Environment"));
}

TEST_F(MainMenu, PanelButtonsSwitchPanelsAndHelpPages) {
    open_menu();
    ASSERT_TRUE(press("Canvas/MainMenu/Help"));
    EXPECT_TRUE(shown("Canvas/Help/Robot"));
    ASSERT_TRUE(press("Canvas/Help/FlyTab"));
    EXPECT_TRUE(shown("Canvas/Help/Fly"));
    EXPECT_FALSE(shown("Canvas/Help/Robot"));
    ASSERT_TRUE(press("Canvas/Help/Back"));
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    ASSERT_TRUE(press("Canvas/MainMenu/Help"));
    // The fly page was the last one open, so this proves that opening help resets the page.
    EXPECT_TRUE(shown("Canvas/Help/Robot"));  // back on the first page
    EXPECT_FALSE(shown("Canvas/Help/Fly"));
    ASSERT_TRUE(press("Canvas/Help/Back"));
    ASSERT_TRUE(press("Canvas/MainMenu/Store"));
    EXPECT_TRUE(shown("Canvas/Store"));
    EXPECT_FALSE(shown("Canvas/MainMenu"));
    ASSERT_TRUE(press("Canvas/Store/Back"));
    ASSERT_TRUE(press("Canvas/MainMenu/Play"));
    EXPECT_TRUE(shown("Canvas/GameType"));
    EXPECT_FALSE(shown("Canvas/MainMenu"));
    // One interface sound for each of the eight successful presses above: three on Help or its
    // tab, two on its Back, then Store, its Back and Play. Adding a press to this test changes the
    // number.
    EXPECT_EQ(world().service<Sound>().recorded(SoundCall::PlayUi).size(), 8u);
}

TEST_F(MainMenu, OfflineNoticesOverlapAndEndWithTheMenu) {
    open_menu();
    Network& net = world().service<Network>();
    // The override stays in force until it is set again, so both presses below count as offline.
    net.set_reachability_override(Reachability::NotReachable);
    App& app = world().service<App>();
    ASSERT_TRUE(press("Canvas/MainMenu/MoreGames"));
    EXPECT_TRUE(shown("Canvas/NoInternet"));
    seconds(1.0f);
    ASSERT_TRUE(press("Canvas/MainMenu/RateUs"));
    // The first notice began at 0 and the second at 1 second. At 2.05 seconds the first has ended
    // and hidden the shared panel; the wait after it runs past the second's end, which must not
    // bring the panel back.
    seconds(1.05f);
    EXPECT_FALSE(shown("Canvas/NoInternet"));  // the first notice's end hides it for both
    seconds(1.0f);
    EXPECT_FALSE(shown("Canvas/NoInternet"));
    // More games and rating open no address while offline.
    EXPECT_TRUE(app.opened_urls().empty());
    // A notice does not outlive the panel that showed it.
    ASSERT_TRUE(press("Canvas/MainMenu/MoreGames"));
    // Leaving the menu panel hides the notice at once, with no wait for its time to run out.
    ASSERT_TRUE(press("Canvas/MainMenu/Play"));
    EXPECT_FALSE(shown("Canvas/NoInternet"));

    net.set_reachability_override(Reachability::ViaLocalNetwork);
    // The Play press above left the game type panel up, so the menu buttons can be pressed only
    // after going back.
    ASSERT_TRUE(press("Canvas/GameType/Back"));
    for (const char* b :
         {"Canvas/MainMenu/MoreGames", "Canvas/MainMenu/RateUs", "Canvas/MainMenu/Privacy"})
        ASSERT_TRUE(press(b));
    net.set_reachability_override(Reachability::NotReachable);
    ASSERT_TRUE(press("Canvas/MainMenu/Privacy"));  // no network test
    // The order is that of the presses: three online, then privacy again offline. The market
    // address ends in the application id from the fixture's config.
    const std::vector<std::string> expected = {
        "https://example.com/more", "market://details?id=com.mechashift.test",
        "https://example.com/privacy", "https://example.com/privacy"};
    EXPECT_EQ(app.opened_urls(), expected);
}

TEST_F(MainMenu, ExitAsksThenQuits) {
    open_menu();
    ASSERT_TRUE(press("Canvas/MainMenu/Exit"));
    EXPECT_TRUE(shown("Canvas/ExitPanel"));
    ASSERT_TRUE(press("Canvas/ExitPanel/No"));
    EXPECT_FALSE(shown("Canvas/ExitPanel"));
    // Answering No must leave no quit request behind; only the Yes below makes one.
    EXPECT_FALSE(world().service<App>().quit_requested());
    ASSERT_TRUE(press("Canvas/MainMenu/Exit"));
    ASSERT_TRUE(press("Canvas/ExitPanel/Yes"));
    EXPECT_TRUE(world().service<App>().quit_requested());
}

}  // namespace

namespace {

// The close action stores the gate even where no menu canvas is loaded.
TEST_F(MainMenu, RewardCloseStoresTheGateWithoutACanvas) {
    // The component sits on a bare object and no scene is loaded, so SetMMValue has to store the
    // gate without a canvas to switch panels on.
    auto* close = world().create_object("Close").add_component<RewardClose>();
    close->SetMMValue();
    EXPECT_EQ(SettingsStore::current().get_int("MMValue", 0), 1);
    EXPECT_FALSE(MainMenuCanvas::Instance);
}

}  // namespace
