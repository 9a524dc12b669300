/*
 * Checks who is paid when a rewarded video has been watched. Data::value holds the code of the
 * latest request, and Data::RewardedAdWatched() passes the reward to the matching receiver, found
 * by object name or through a static Instance. The code is not cleared afterwards, so a repeated
 * report pays again, and a receiver that is absent or inactive is skipped without an error.
 */
#include <gtest/gtest.h>

#include "ads/Data.h"
#include "menus/ItemSelectionMain.h"
#include "menus/LevelSelection.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

using DataTest = testing_support::WorldFixture;

// Coins the character screen's video has paid (it pays RewardedCoins each time).
int paid(const ItemSelectionMain& items) {
    // This is a count of payments only while the coins start at zero and nothing else pays;
    // integer division would hide a smaller amount.
    return Preferences::Instance().Coins() / items.RewardedCoins;
}

TEST_F(DataTest, ARewardReportedTwiceRunsTheLastCallbackAgain) {
    SceneObject screen = world().create_object("ItemSelection");
    auto* items = screen.add_component<ItemSelectionMain>();
    Data::value = 1;
    Data::RewardedAdWatched();
    Data::RewardedAdWatched();
    EXPECT_EQ(paid(*items), 2);
    EXPECT_EQ(Data::value, 1);
}

TEST_F(DataTest, NoRequestOrAnUnknownCodePaysNothing) {
    auto* items = world().create_object("ItemSelection").add_component<ItemSelectionMain>();
    // 0 means no request; the others lie below and above the codes in use.
    for (int code : {0, -3, 16, 99}) {
        Data::value = code;
        Data::RewardedAdWatched();
    }
    EXPECT_EQ(paid(*items), 0);
    EXPECT_EQ(log_.count(LogLevel::Error), 0);
}

TEST_F(DataTest, AnInactiveScreenFoundByNamePaysNothing) {
    // The name matters, because the reward finds this screen by it.
    SceneObject screen = world().create_object("ItemSelection");
    auto* items = screen.add_component<ItemSelectionMain>();
    screen.set_active(false);
    Data::value = 1;
    Data::RewardedAdWatched();
    EXPECT_EQ(paid(*items), 0);
    screen.set_active(true);
    // The code is still 1, so the second report reaches the screen now that it is active. The
    // first reward was lost, not saved up, which is why the total is 1.
    Data::RewardedAdWatched();
    EXPECT_EQ(paid(*items), 1);
}

TEST_F(DataTest, LevelUnlockVideoPaysTheLevelStoredWithTheLatestRequest) {
    Preferences::Instance().GameMode(2);
    SceneObject scroll = world().create_object("LevelSelectionScroll");
    auto* levels = scroll.add_component<LevelSelection>();
    for (int k = 0; k < 8; ++k) levels->BtnLevels.push_back(world().create_object("Level"));
    levels->VideoWatched(4);
    // This request replaces the stored level 4 with 6. VideoWatched() also sets the reward code,
    // so the test does not.
    levels->VideoWatched(6);
    Data::RewardedAdWatched();
    EXPECT_EQ(Preferences::Instance().LevelUnlock(), 6);
}

TEST_F(DataTest, SingleInstanceReceiversAndMissingOnesAreDroppedQuietly) {
    Data::value = 14;  // the level screen's coin video: its Instance is not set
    Data::RewardedAdWatched();
    Data::value = 9;  // the level-complete panel is not built into this program yet
    Data::RewardedAdWatched();
    Data::value = 13;  // no level controller running
    Data::RewardedAdWatched();
    EXPECT_EQ(log_.count(LogLevel::Error), 0);
}

TEST_F(DataTest, TheRelayObjectSurvivesSceneLoads) {
    use_scene_dir({"A"});
    write_scene("A", R"({"objects": [{"name": "Relay", "components": [{"type": "Data"}]}]})");
    ASSERT_TRUE(scene_manager().load_now("A"));
    SceneObject relay = world().find("Relay");
    frames(1);
    ASSERT_TRUE(scene_manager().load_now("A"));
    // The handle belongs to the object from the first load, so a new Relay made by the second load
    // could not satisfy this check.
    EXPECT_TRUE(relay);
}

}  // namespace
