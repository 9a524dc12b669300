// A player's way from the game type through the character and level screens of the shipped
// menu scene into the level scene, by button taps only.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "menus/ItemSelectionMain.h"
#include "menus/LevelSelection.h"
#include "progress/Preferences.h"

using namespace platform;

namespace {

class SelectionPath : public MenuFixture {};

TEST_F(SelectionPath, GameTypeCharacterLevelThenTheLevelSceneLoads) {
    // Enough for one character at 2000, with 500 left over to check the price that was taken.
    Preferences::Instance().Coins(2500);
    open_menu();
    ASSERT_TRUE(press("Canvas/MainMenu/Play"));
    ASSERT_TRUE(press("Canvas/GameType/Bike"));
    ASSERT_TRUE(shown("Canvas/ItemSelection"));
    // The first character is open from the start, so Play shows at once and Unlock does not.
    EXPECT_TRUE(shown("Canvas/ItemSelection/Rosters/Bike/Item0"));
    EXPECT_TRUE(shown("Canvas/ItemSelection/Play"));
    EXPECT_FALSE(shown("Canvas/ItemSelection/Unlock"));

    // Character 2 costs 2000: unlocked with the coins, then chosen.
    ASSERT_TRUE(press("Canvas/ItemSelection/Next"));
    // The second character is checked only after this pause, not in the same frame as the tap.
    seconds(0.6f);
    EXPECT_TRUE(shown("Canvas/ItemSelection/Rosters/Bike/Item1"));
    EXPECT_TRUE(shown("Canvas/ItemSelection/Stats/Stats1"));
    EXPECT_TRUE(shown("Canvas/ItemSelection/Lock"));
    EXPECT_EQ(text_of("Canvas/ItemSelection/PriceBadge/Price"), "2000");
    ASSERT_TRUE(press("Canvas/ItemSelection/Unlock"));
    EXPECT_EQ(Preferences::Instance().Coins(), 500);
    // Bike is mode 3, whose list is UnlockedItems2. The list holds positions from 0, so the second
    // character is added as 1.
    EXPECT_EQ(Preferences::Instance().UnlockedItems2(), "0,1");
    ASSERT_TRUE(press("Canvas/ItemSelection/Play"));
    // The chosen character is stored counting from 1, unlike the list above: position 1 becomes 2.
    EXPECT_EQ(Preferences::Instance().Itemselected(), 2);
    EXPECT_FALSE(shown("Canvas/ItemSelection"));
    ASSERT_TRUE(shown("Canvas/LevelSelectionScroll"));

    // A fresh install: level 1 playable, level 2 behind a video, the rest locked.
    const char* page = "Canvas/LevelSelectionScroll/Pages/Page0";
    EXPECT_TRUE(shown((std::string(page) + "/Level2/Video").c_str()));
    ASSERT_TRUE(press("Canvas/LevelSelectionScroll/Next"));
    // Level 3 is on the second page, and the rest of a fresh install past level 2 is locked.
    EXPECT_TRUE(shown("Canvas/LevelSelectionScroll/Pages/Page1/Level3/Locked"));
    // The page buttons lock for a second after a tap, so an earlier press on Previous would be
    // refused.
    seconds(1.1f);
    ASSERT_TRUE(press("Canvas/LevelSelectionScroll/Previous"));
    // The button that starts the level appears only after a level has been picked.
    EXPECT_FALSE(shown("Canvas/LevelSelectionScroll/Go"));
    ASSERT_TRUE(press((std::string(page) + "/Level1/Play").c_str()));
    EXPECT_EQ(Preferences::Instance().Level(), 1);
    EXPECT_TRUE(shown((std::string(page) + "/Level1/Select").c_str()));
    ASSERT_TRUE(press("Canvas/LevelSelectionScroll/Go"));
    EXPECT_TRUE(shown("Canvas/LevelPleaseWait"));
    // Loading takes a number of frames that the test does not fix. The loop ends as soon as the
    // scene changes and gives up after 600 frames, so a load that hangs fails at the next check
    // instead of blocking the run.
    for (int f = 0; f < 600 && scene_manager().current_name() == "MainMenu"; ++f) frames(1);
    EXPECT_EQ(scene_manager().current_name(), "GamePlay");
    // The mode chosen by the Bike button is still stored once the new scene is up.
    EXPECT_EQ(Preferences::Instance().GameMode(), 3);
}

TEST_F(SelectionPath, BackFromTheCharacterScreenAndFromTheLevelScreenLeadsToTheGameType) {
    open_menu();
    ASSERT_TRUE(press("Canvas/MainMenu/Play"));
    ASSERT_TRUE(press("Canvas/GameType/Tank"));
    ASSERT_TRUE(press("Canvas/ItemSelection/Back"));
    EXPECT_TRUE(shown("Canvas/GameType"));
    // The tank roster must be off again, or it would still be there when another game type opens
    // the same screen.
    EXPECT_FALSE(shown("Canvas/ItemSelection/Rosters/Tank"));
    ASSERT_TRUE(press("Canvas/GameType/Challenge"));
    ASSERT_TRUE(press("Canvas/ItemSelection/Play"));
    // Play without a step to another character picks position 0, stored as 1.
    EXPECT_EQ(Preferences::Instance().Itemselected(), 1);
    ASSERT_TRUE(press("Canvas/LevelSelectionScroll/Back"));
    EXPECT_TRUE(shown("Canvas/GameType"));
    EXPECT_FALSE(shown("Canvas/LevelSelectionScroll"));
}

}  // namespace
