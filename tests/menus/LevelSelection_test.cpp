/*
 * Puts LevelSelection on a hand-built screen and checks which face a level shows, what a watched
 * video unlocks or pays, how pages turn, and what leaving clears. Unlock counters are stored
 * first, then build sets the mode, fills the component's lists and activates the panel. Rewards
 * take two steps: a call on the screen notes a pending code in Data::value, and
 * Data::RewardedAdWatched pays it. Levels are numbered from 1 while the lists count from 0, so
 * level 7 sits at index 6.
 */
#include "menus/LevelSelection.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/Data.h"
#include "platform/store/SettingsStore.h"
#include "progress/Preferences.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

constexpr int kLevels = 10;

enum Face { Playable, Video, Locked };

class LevelScreen : public testing_support::WorldFixture {
protected:
    // Callers store their unlock counters before this call, because the faces are checked as soon
    // as it returns. It can run more than once in a test if the old panel and game type objects
    // are destroyed in between.
    LevelSelection* build(int mode) {
        Preferences::Instance().GameMode(mode);
        panel = world().create_object("LevelSelectionScroll");
        // The panel stays inactive while the component is added and its lists are filled, so it
        // does not come alive with empty lists or unset buttons.
        panel.set_active(false);
        game_type = world().create_object("GameType");
        game_type.set_active(false);
        s = panel.add_component<LevelSelection>();
        // The parts become children of the panel, so destroying the panel takes them along. The
        // game type object is created outside it and needs its own destroy.
        auto make = [this](const std::string& name, bool active) {
            SceneObject o = world().create_object(name, panel);
            o.set_active(active);
            return o;
        };
        for (int k = 0; k < kLevels; ++k) {
            const std::string n = std::to_string(k + 1);
            s->BtnLevels.push_back(make("Level" + n, false));
            s->BtnLocked.push_back(make("Locked" + n, false));
            s->BtnVideo.push_back(make("Video" + n, false));
            s->SelectImg.push_back(make("Select" + n, false));
            s->filedstars.push_back(make("Stars" + n, false));
        }
        for (int p = 0; p < 5; ++p)
            s->_levelgroup.push_back(make("Page" + std::to_string(p), p == 0));
        s->Btn_ActualSelect = make("Play", false);
        // Starts shown on purpose: the fresh install test then proves that the screen itself hides
        // it.
        s->pleaseWaitPannel = make("PleaseWait", true);
        s->MessagePannel = make("Message", false);
        s->GameTypePannel = game_type;
        s->levelSelectionPannel = panel;
        s->TotalCoins = make("Coins", true).add_component<Text>();
        s->nextbutton = make("Next", true).add_component<Button>();
        s->previousbutton = make("Previous", true).add_component<Button>();
        // The paging test presses the buttons rather than calling ShowNext or ShowPre, so a press
        // that returns false shows the page lock at work.
        s->nextbutton->add_click_action([this] { s->ShowNext(); });
        s->previousbutton->add_click_action([this] { s->ShowPre(); });
        panel.set_active(true);
        frames(1);
        return s;
    }
    /// The face a player sees: video and locked cover the playable face where it stays on.
    Face face(int level) {
        // The order of the checks matters. In a fresh robot mode level 2 has both its playable and
        // its video object on, and must read as Video. A level with no object on reads as Locked.
        const int k = level - 1;
        if (s->BtnVideo[k].active_self()) return Video;
        if (s->BtnLocked[k].active_self()) return Locked;
        return s->BtnLevels[k].active_self() ? Playable : Locked;
    }
    // Checks the whole row from one number. With playable 3, levels 1 to 3 are Playable, 4 is
    // Video and 5 to 10 are Locked; with 10 there is no level left for the video.
    void expect_faces(int playable, const char* why) {
        for (int level = 1; level <= kLevels; ++level) {
            const Face want = level <= playable ? Playable : level == playable + 1 ? Video : Locked;
            EXPECT_EQ(face(level), want) << why << ": level " << level;
        }
    }
    // The fallback of -1 keeps a key that was not written apart from a stored 0 or 1.
    int stored(const char* key) { return SettingsStore::current().get_int(key, -1); }

    SceneObject panel, game_type;
    LevelSelection* s = nullptr;
};

TEST_F(LevelScreen, FreshInstallOffersLevelTwoForAVideo) {
    build(2);
    EXPECT_EQ(LevelSelection::Instance.get(), s);
    EXPECT_FALSE(s->pleaseWaitPannel.active_self());
    expect_faces(1, "fresh");
    // The position is an index, so 1 means level 2.
    EXPECT_EQ(s->video_position(), 1);
    // Robot, bike and jet keep the playable face on under the other faces.
    for (int k = 0; k < kLevels; ++k) EXPECT_TRUE(s->BtnLevels[k].active_self()) << k;
    EXPECT_TRUE(log_.contains("Case==2"));
}

TEST_F(LevelScreen, TankAndShipHideThePlayableFacesOfLockedLevels) {
    for (int mode : {4, 6}) {
        // Both counters are set in both rounds, so the loop body needs no branch on the mode.
        Preferences::Instance().LevelUnlockTank(3);
        Preferences::Instance().LevelUnlockShip(3);
        build(mode);
        expect_faces(3, mode == 4 ? "tank" : "ship");
        for (int k = 0; k < kLevels; ++k) EXPECT_EQ(s->BtnLevels[k].active_self(), k < 3) << k;
        // The next round builds objects of the same names and a new component, so the old screen
        // has to go first.
        world().destroy_immediate(panel);
        world().destroy_immediate(game_type);
    }
}

TEST_F(LevelScreen, TheLevelVideoUnlocksAndMovesTheVideoFaceOn) {
    Preferences::Instance().LevelUnlockBike(3);
    build(3);
    expect_faces(3, "bike before");
    // This only notes the pending reward. The counter moves from 3 to 4 in RewardedAdWatched
    // below.
    s->VideoWatched(4);
    EXPECT_EQ(Data::value, reward_value(RewardCode::LevelUnlock));
    Data::RewardedAdWatched();
    EXPECT_EQ(stored("levelUnlockbike"), 4);
    // The counter of mode 2 stays at 1, so a video watched in bike mode moves the bike counter
    // alone.
    EXPECT_EQ(stored("levelUnlock"), 1);
    expect_faces(4, "bike after");
    // A video that is not watched pays nothing: the next level stays the video level.
    s->VideoWatched(5);
    expect_faces(4, "not watched");
}

TEST_F(LevelScreen, EveryLevelUnlockedShowsNoVideoFace) {
    // One mode that keeps the playable faces on under the others and one that hides them.
    for (int mode : {2, 4}) {
        Preferences::Instance().LevelUnlock(kLevels);
        Preferences::Instance().LevelUnlockTank(kLevels);
        build(mode);
        // Ten is one past the last index, 9, so no entry of the video list matches it.
        EXPECT_EQ(s->video_position(), kLevels);
        expect_faces(kLevels, "all unlocked");
        // A stale video of the last level unlocks nothing past the end.
        s->VideoWatched(kLevels);
        Data::RewardedAdWatched();
        // The counter must stay at 10; an eleventh level would have no entry in the lists.
        EXPECT_EQ(LevelSelection::unlock_value(Preferences::Instance(), mode), kLevels);
        world().destroy_immediate(panel);
        world().destroy_immediate(game_type);
    }
    EXPECT_EQ(log_.count(LogLevel::Error), 0);
}

TEST_F(LevelScreen, PickingALevelStoresItHighlightsOnlyItAndConfirmShowsThePleaseWait) {
    Preferences::Instance().LevelUnlock(7);
    build(2);
    // Level 3 is picked first so that its highlight has to be cleared when level 7 is picked.
    s->SelectLevelPress(3);
    s->SelectLevelPress(7);
    EXPECT_EQ(Preferences::Instance().Level(), 7);
    EXPECT_EQ(stored("level"), 7);
    for (int k = 0; k < kLevels; ++k) EXPECT_EQ(s->SelectImg[k].active_self(), k == 6) << k;
    EXPECT_TRUE(s->Btn_ActualSelect.active_self());
    s->ActualSelectClicked();
    EXPECT_TRUE(s->pleaseWaitPannel.active_self());
}

TEST_F(LevelScreen, TheStillShownPlayFaceOfALockedLevelStartsNothing) {
    build(3);  // fresh bike mode: only level 1 is playable
    s->SelectLevelPress(1);
    ASSERT_TRUE(s->Btn_ActualSelect.active_self());
    // Level 2 is the video level and 7 a locked one. The choice is still stored and highlighted,
    // but the play button goes away and the notice appears.
    for (int level : {2, 7}) {
        s->SelectLevelPress(level);
        EXPECT_EQ(Preferences::Instance().Level(), level);
        EXPECT_TRUE(s->SelectImg[level - 1].active_self());
        EXPECT_FALSE(s->Btn_ActualSelect.active_self()) << level;
        EXPECT_TRUE(s->MessagePannel.active_self()) << level;
    }
}

TEST_F(LevelScreen, RobotStarsShowInEveryMode) {
    // This is the counter of mode 2, while the screen opens in mode 5. With 4 stored, the stars of
    // levels 1 to 3 show, at indexes 0 to 2.
    Preferences::Instance().LevelUnlock(4);
    build(5);
    for (int k = 0; k < kLevels; ++k) EXPECT_EQ(s->filedstars[k].active_self(), k < 3) << k;
    EXPECT_TRUE(log_.contains("Case JET==5"));
}

TEST_F(LevelScreen, PagesLockForASecondAndWrapToTheFifth) {
    build(2);
    ASSERT_TRUE(s->previousbutton->press());
    EXPECT_EQ(s->page(), 4);
    EXPECT_TRUE(s->_levelgroup[4].active_self());
    EXPECT_FALSE(s->_levelgroup[0].active_self());
    // The two waits bracket the lock: a press at 0.9 seconds is refused, one at 1.05 seconds goes
    // through and wraps from page 4 to 0.
    seconds(0.9f);
    EXPECT_FALSE(s->nextbutton->press());
    seconds(0.15f);
    ASSERT_TRUE(s->nextbutton->press());
    EXPECT_EQ(s->page(), 0);
    // The screen reopens on the page last shown.
    seconds(1.1f);
    ASSERT_TRUE(s->nextbutton->press());
    panel.set_active(false);
    panel.set_active(true);
    EXPECT_EQ(s->page(), 1);
}

TEST_F(LevelScreen, LockedNoticeCoinVideoAndBack) {
    build(2);
    s->btnLocked();
    EXPECT_TRUE(s->MessagePannel.active_self());
    // Brackets the notice in the same way: still up at 1.9 seconds, gone by 2.1.
    seconds(1.9f);
    EXPECT_TRUE(s->MessagePannel.active_self());
    seconds(0.2f);
    EXPECT_FALSE(s->MessagePannel.active_self());

    Preferences::Instance().Coins(5);
    s->BtnRewardedVideo();
    EXPECT_EQ(Data::value, reward_value(RewardCode::LevelCoins));
    Data::RewardedAdWatched();
    // The 5 coins stored above plus the 1000 of the LevelCoins reward.
    EXPECT_EQ(Preferences::Instance().Coins(), 1005);

    // Leaving during the page lock or the notice leaves neither behind.
    ASSERT_TRUE(s->nextbutton->press());
    s->btnLocked();
    s->btn_back();
    EXPECT_TRUE(game_type.active_self());
    EXPECT_FALSE(panel.active_self());
    EXPECT_TRUE(s->nextbutton->interactable);
    EXPECT_FALSE(s->MessagePannel.active_self());
}

}  // namespace
