/*
 * Checks the level manager on the shipped level scene: start, intro, countdown, win, defeat,
 * pause, rewards and the move to the next level. Most tests call start_level with a mode, level
 * and character, then force a situation by writing the time, health or score and step frames until
 * the outcome appears. Score, coins and unlocked levels live in Preferences, while health and
 * several state flags are static, so they are not tied to one manager object. A reload creates a
 * new manager, and tests that cross one continue through MyGameManager::Instance. Many waits are
 * set just before or after a known delay.
 */
#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "ads/Data.h"
#include "ads/RewardedAdsController.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Sound.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiService.h"
#include "platform/vehicle/CarFollowCamera.h"
#include "progress/CreateAI.h"

using namespace platform;

namespace {

TEST(TimeText, MinutesTwoDigitsSecondsRoundedHalfToEven) {
    const std::vector<std::pair<float, const char*>> cases = {
        {100.0f, "01:40"}, {59.6f, "00:60"}, {59.5f, "00:60"}, {58.5f, "00:58"},
        {0.4f, "00:00"},   {125.0f, "02:05"}, {600.0f, "10:00"}};
    for (auto [t, shown] : cases) EXPECT_EQ(MyGameManager::FormatTime(t), shown) << t;
}

using Level = LevelFixture;

TEST_F(Level, StartSetsTargetTimeHealthAndShowsTheModesRobot) {
    MyGameManager& gm = start_level(2, 4, 3);
    EXPECT_EQ(gm.ActualTarget, 3000);
    EXPECT_EQ(text_of("Canvas/GamePlayPanel/Target"), "3000");
    // The level allows 120 s, and one frame of 1/60 s has already been counted down when
    // start_level returns.
    EXPECT_NEAR(gm.myTime, 120.0f - 1.0f / 60.0f, 1e-3f);
    EXPECT_EQ(MyGameManager::PlayerHealth, 1000);
    EXPECT_EQ(gm.curPlayer, 3);
    EXPECT_EQ(gm.curLevel, 4);
    EXPECT_FALSE(MyGameManager::GameEnd);
    EXPECT_TRUE(shown("Levels/Level4"));
    EXPECT_FALSE(shown("Levels/Level3"));
    EXPECT_TRUE(shown("Canvas/InstructionPanel"));
    // The rig that carries the robots stands on level 4's spawn point.
    EXPECT_EQ(find("PlayerRig").position(), find("SpawnPoints/Spawn4").position());
    EXPECT_EQ(world().service<Sound>().music_clip().name, "gameplay_music");
    EXPECT_EQ(HeroWeapon::racket_val, 10);
}

TEST_F(Level, TheIntroTypesTheChosenLevelsObjective) {
    MyGameManager& gm = start_level(2, 3, 1);
    seconds(3.0f);
    // Levels count from 1 and the text array from 0, so level 3 uses entry 2.
    EXPECT_EQ(text_of("Canvas/InstructionPanel/Objective"), gm.LevelObjectiveText[2]);
}

TEST_F(Level, TheIntroCameraStartsPlayAfterItsAnimation) {
    start_level(2, 1, 1);
    EXPECT_FALSE(shown("PlayerRig/Robot1"));
    // The two waits bracket the end of the intro: at 2.9 s the play panel is still hidden, and at
    // 3.1 s play has begun.
    seconds(2.9f);
    EXPECT_FALSE(shown("Canvas/GamePlayPanel"));
    seconds(0.2f);
    EXPECT_TRUE(shown("Canvas/GamePlayPanel"));
    EXPECT_FALSE(shown("Canvas/InstructionPanel"));
    EXPECT_TRUE(shown("AIController"));
    EXPECT_TRUE(shown("PlayerRig/Robot1"));
    EXPECT_TRUE(shown("Cameras/TransformerCamera"));
    EXPECT_FALSE(shown("Levels/Level1/Intro"));
    EXPECT_TRUE(MyGameManager::Instance->vr);
}

TEST_F(Level, TheClockCountsDownOnScreen) {
    MyGameManager& gm = start_level(2, 1, 1);
    // The extra sixtieth is used up by the frame stepped next, leaving 100 s, which is one minute
    // and 40 seconds.
    gm.myTime = 100.0f + 1.0f / 60.0f;
    frames(1);
    EXPECT_EQ(text_of("Canvas/GamePlayPanel/Time"), "01:40");
}

// All three endings are made true for the same frame: the time runs out, the score exceeds the
// target and health is zero. Only the time-out may act, so exactly one waitGameOver sequence runs
// and no win window is scheduled.
TEST_F(Level, TimeOutWinsOverTheTargetAndBothOverHealthInOneFrame) {
    MyGameManager& gm = start_level(2, 1, 1);
    Preferences::Instance().Score(5000);
    // Less than one frame of 1/60 s, so the next update takes the time to zero or below.
    gm.myTime = 0.001f;
    MyGameManager::PlayerHealth = 0;
    const int coins = Preferences::Instance().Coins();
    frames(1);
    EXPECT_TRUE(MyGameManager::GameEnd);
    EXPECT_EQ(gm.running_sequences("waitGameOver"), 1);
    EXPECT_FALSE(gm.is_invoking("ActiveWinWindow"));
    // Longer than the roughly six seconds a win needs to show its panel, so a win that had wrongly
    // started would be visible by now and would have paid coins.
    seconds(7.0f);
    EXPECT_TRUE(shown("Canvas/GameOver"));
    EXPECT_FALSE(shown("Canvas/LevelComplete"));
    EXPECT_EQ(Preferences::Instance().Coins(), coins);
    EXPECT_EQ(world().clock().time_scale(), 0.0f);
}

TEST_F(Level, ZeroHealthEndsTheLevelAsGameOver) {
    start_level(2, 1, 1);
    MyGameManager::PlayerHealth = 0;
    frames(1);
    // The game-over panel follows the end of the level after a delay, so the wait is slightly more
    // than a second.
    seconds(1.1f);
    EXPECT_TRUE(shown("Canvas/GameOver"));
    EXPECT_TRUE(MyGameManager::GamePaused);
}

TEST_F(Level, FreeModeNeverCompletesByScoreAndPays50AtTimeUp) {
    MyGameManager& gm = start_level(1, 1, 2);
    EXPECT_TRUE(shown("PlayerRig/Robot2"));
    EXPECT_TRUE(shown("FreeModeLevel"));
    EXPECT_FALSE(shown("MiniMap"));
    EXPECT_FALSE(shown("Cameras/LevelOnCamera"));
    EXPECT_NEAR(gm.myTime, 180.0f, 0.1f);
    // A score this high would finish a level with a target; here two frames pass and the game must
    // still be running.
    Preferences::Instance().Score(100000);
    frames(2);
    EXPECT_FALSE(MyGameManager::GameEnd);
    gm.myTime = 0.001f;
    frames(1);
    EXPECT_TRUE(MyGameManager::GameEnd);
    EXPECT_FALSE(shown("Canvas/GamePlayPanel"));
    // The 50 coins are paid on the frame the time ends, whereas the time-up panel opens about a
    // second later.
    EXPECT_EQ(Preferences::Instance().Coins(), 50);
    EXPECT_FALSE(shown("Canvas/TimeUpPanel"));
    seconds(1.1f);
    EXPECT_TRUE(shown("Canvas/TimeUpPanel"));
    EXPECT_EQ(world().clock().time_scale(), 0.0f);
}

TEST_F(Level, FreeModeHealthZeroIsStillGameOver) {
    start_level(1, 1, 1);
    MyGameManager::PlayerHealth = -5;
    frames(1);
    seconds(1.1f);
    EXPECT_TRUE(shown("Canvas/GameOver"));
}

// One win to play through: the level played, the highest level unlocked beforehand, and the
// highest expected afterwards.
struct UnlockCase {
    int level, unlocked, expected;
};

TEST_F(Level, WinUnlocksTheNextLevelOnlyFromTheFrontier) {
    const std::vector<UnlockCase> cases = {
        {4, 4, 5},     // completing the highest unlocked level opens the next
        {2, 4, 4},     // replaying an older level opens nothing
        {10, 10, 10},  // the last level has no next one
    };
    for (const UnlockCase& c : cases) {
        MyGameManager& gm = start_level(2, c.level, 1, c.unlocked);
        // Coins are read again for each case because the wins before it have already paid out;
        // each win must add 500.
        const int coins = Preferences::Instance().Coins();
        // Reaching the target exactly is enough to win; it need not be exceeded.
        Preferences::Instance().Score(gm.ActualTarget);
        frames(1);
        // The win panel comes about six seconds after the target is met, and the unlocking is
        // checked once it is shown.
        seconds(6.1f);
        EXPECT_TRUE(shown("Canvas/LevelComplete")) << c.level;
        EXPECT_EQ(Preferences::Instance().LevelUnlock(), c.expected) << c.level;
        EXPECT_EQ(Preferences::Instance().Coins(), coins + 500) << c.level;
        // The next button is gone on the last level.
        EXPECT_EQ(find("Canvas/LevelComplete/Next").active_self(), c.level < 10) << c.level;
    }
}

TEST_F(Level, OtherModesUnlockTheirOwnProperty) {
    MyGameManager& gm = start_level(5, 1, 1);
    // Mode 5 records its progress in LevelUnlockJet, so winning level 1 raises that from 1 to 2
    // and must leave the LevelUnlock of mode 2 at 1.
    Preferences::Instance().LevelUnlockJet(1);
    Preferences::Instance().Score(gm.ActualTarget);
    frames(1);
    seconds(6.1f);
    EXPECT_EQ(Preferences::Instance().LevelUnlockJet(), 2);
    EXPECT_EQ(Preferences::Instance().LevelUnlock(), 1);
}

TEST_F(Level, LastLevelGameOverHidesSkip) {
    // Level 9 still has a level to skip to, level 10 has not.
    for (int level : {9, 10}) {
        start_level(3, level, 1);
        MyGameManager::PlayerHealth = 0;
        frames(1);
        seconds(1.1f);
        EXPECT_EQ(find("Canvas/GameOver/Skip").active_self(), level < 10) << level;
    }
}

TEST_F(Level, PauseAndResumeWhileDriving) {
    MyGameManager& gm = start_level(2, 1, 1);
    // The driving state is written straight into the statics instead of transforming the robot;
    // pause and resume read it to decide which camera and panel to hide and restore.
    MyGameManager::CurPlayerType = 2;
    MyGameManager::PlayerNumber = 2;
    find("Cameras/VehicleCamera").set_active(true);
    gm.btn_pause();
    EXPECT_FALSE(shown("Cameras/VehicleCamera"));
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_EQ(world().clock().time_scale(), 0.0f);
    EXPECT_TRUE(world().service<Sound>().paused());
    // With the time scale at 0, thirty further frames must take nothing off the level's time.
    const float left = gm.myTime;
    frames(30);
    EXPECT_FLOAT_EQ(gm.myTime, left);
    gm.btn_resume();
    EXPECT_TRUE(shown("Cameras/VehicleCamera"));
    EXPECT_TRUE(shown("Canvas/VehiclePanel"));
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_EQ(world().clock().time_scale(), 1.0f);
    EXPECT_FALSE(MyGameManager::GamePaused);
    EXPECT_NEAR(world().service<Sound>().music_track_volume(), 0.8f, 1e-6f);
}

// The level switches whole behaviours on and off: the enemy bar at play start, the car camera
// over a driving pause, the traffic spawners on the cameras at a win.
TEST_F(Level, PlayStartPauseAndWinSwitchTheirBehaviours) {
    MyGameManager& gm = start_level(2, 1, 1);
    // Called directly to start play without waiting for the intro; it is what switches the enemy
    // bar's animation and sound on.
    gm.btn_Done();
    EXPECT_TRUE(find("Canvas/EnemyBar").get_component<Animator>()->enabled());
    EXPECT_TRUE(find("Canvas/EnemyBar").get_component<AudioSource>()->enabled());

    MyGameManager::CurPlayerType = 2;
    MyGameManager::PlayerNumber = 2;
    auto* follow = find("Cameras/VehicleCamera").get_component<CarFollowCamera>();
    gm.btn_pause();
    EXPECT_FALSE(follow->enabled());
    gm.btn_resume();
    EXPECT_TRUE(follow->enabled());

    // A spawner is added to a camera so the win has something to disable. The score may be set
    // only after the following frame, or it would be wiped before the target check.
    auto* spawner = find("Cameras/RobotCamera").add_component<CreateAI>();
    frames(1);  // the robot's pickup collector starts, which puts the score back to 0
    Preferences::Instance().Score(gm.ActualTarget);
    frames(1);
    EXPECT_FALSE(spawner->enabled());
}

TEST_F(Level, ResumeOnFootShowsTheTouchControls) {
    MyGameManager& gm = start_level(2, 1, 1);
    gm.btn_pause();
    gm.btn_resume();
    EXPECT_TRUE(shown("Canvas/TouchControls"));
    // The same pause and resume now has to bring back the flying buttons and leave the touch
    // controls hidden, so the choice depends on this status.
    MyGameManager::CurPlayerStatus = 1;  // flying
    gm.btn_pause();
    gm.btn_resume();
    EXPECT_FALSE(shown("Canvas/TouchControls"));
    EXPECT_TRUE(shown("Canvas/NewFlyingBtns"));
}

// A watched video of the simulated video network pays through the reward relay.
void make_video_ready(World& w) {
    AdSdkC& c = w.service<AdSdkC>();
    c.initialize("test-game", true);
    c.set_show_timing(0.0f, 0.1f);
    // Polls for at most 60 steps, one simulated second, and stops as soon as a video is ready. The
    // world is stepped directly because this is a free function without the fixture's helpers.
    for (int i = 0; i < 60 && !c.is_ready("rewardedVideo"); ++i) w.step(1.0f / 60.0f);
}

TEST_F(Level, ExtraTimeAddsExactlySixtySecondsWhenTheVideoIsWatched) {
    MyGameManager& gm = start_level(2, 1, 1);
    world().create_object("Rewards").add_component<RewardedAdsController>();
    make_video_ready(world());
    gm.btn_pause();  // the video plays over a frozen level
    // Set after the pause so that the frozen clock keeps exactly 30 until the reward arrives; 30 +
    // 60 gives the 90 checked at the end.
    gm.myTime = 30.0f;
    gm.BtnExtraTime();
    // The request stores which reward is wanted before the video finishes, so that the payout can
    // be matched to it later.
    EXPECT_EQ(Data::value, reward_value(RewardCode::ExtraTime));
    // The reward arrives after the level's update of some frame; the clock restarts with it.
    for (int i = 0; i < 120 && world().clock().time_scale() == 0.0f; ++i) frames(1);
    EXPECT_EQ(world().clock().time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(gm.myTime, 90.0f);
}

TEST_F(Level, NoVideoReadyLeavesTheLevelAsItWas) {
    MyGameManager& gm = start_level(2, 1, 1);
    // The reward controller exists but no video is prepared, so the request must leave both the
    // time and the pause as they were.
    world().create_object("Rewards").add_component<RewardedAdsController>();
    gm.btn_pause();
    gm.myTime = 30.0f;
    gm.BtnExtraTime();
    seconds(1.0f);
    EXPECT_FLOAT_EQ(gm.myTime, 30.0f);
    EXPECT_EQ(world().clock().time_scale(), 0.0f);
}

TEST_F(Level, NextGoesThroughTheRatePanelThenRaisesTheLevelAndReloads) {
    MyGameManager& gm = start_level(2, 2, 1, 2);
    // Next only opens the rate panel, and the level number stays at 2 until newnext() is called.
    gm.btn_Next();
    EXPECT_TRUE(shown("Canvas/RateUsPanel"));
    EXPECT_EQ(Preferences::Instance().Level(), 2);
    MyGameManager::Instance->btn_Rate();
    EXPECT_EQ(world().service<App>().opened_urls().back(),
              "market://details?id=com.mechashift.test");
    MyGameManager::Instance->newnext();
    EXPECT_EQ(Preferences::Instance().Level(), 3);
    frames(1);  // the reload happens at the end of the frame
    // The first load was made by start_level and the second is the reload.
    EXPECT_EQ(scene_manager().loads_completed(), 2);
    // Read through Instance because the reload replaced the manager that gm refers to. Level 3 has
    // a target of 2500.
    EXPECT_EQ(MyGameManager::Instance->ActualTarget, 2500);
}

TEST_F(Level, SkipUnlocksAndMovesOn) {
    start_level(2, 3, 1, 3);
    // Called directly, as if the skip video had been watched to its end. Both the current level
    // and the highest unlocked one go from 3 to 4.
    MyGameManager::Instance->SuccessSkipVideo();
    EXPECT_EQ(Preferences::Instance().Level(), 4);
    EXPECT_EQ(Preferences::Instance().LevelUnlock(), 4);
}

TEST_F(Level, TutorialPausesTheGame) {
    MyGameManager& gm = start_level(2, 1, 1);
    gm.invoke("ActiveTutorialPanel", 0.5f);
    seconds(0.6f);
    EXPECT_TRUE(shown("Canvas/TutorialPanel"));
    EXPECT_EQ(world().clock().time_scale(), 0.0f);
    // The panel has stopped the clock, so it is closed by a direct call, which also sets the time
    // running again.
    gm.DeActiveTutorialPanel();
    EXPECT_FALSE(shown("Canvas/TutorialPanel"));
    EXPECT_EQ(world().clock().time_scale(), 1.0f);
}

TEST_F(Level, ALevelBeyondTheScenesArraysLogsAndGoesOn) {
    MyGameManager& gm = start_level(2, 12, 1);  // the scene has 10 levels
    // Level 12 means index 11, while arrays for 10 levels end at index 9. The access is logged and
    // skipped, and the rest of the start still runs.
    EXPECT_TRUE(log_.contains(LogLevel::Error, "TimeForEachLevel[11] is outside"));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "Levels[11] is outside"));
    EXPECT_EQ(gm.ActualTarget, 5800);  // the target table covers 51 levels
    // The time keeps its scene value (none), so the level ends at once as a game over.
    seconds(3.2f);
    EXPECT_TRUE(shown("Canvas/GameOver"));
}

TEST_F(Level, PointsShowThePopUpAndTheScore) {
    MyGameManager& gm = start_level(2, 1, 1);
    // One call updates three places: the pop-up, the score on screen and the score kept in
    // Preferences.
    gm.LevelPoint(250);
    EXPECT_EQ(text_of("Canvas/GamePlayPanel/PointsPopup"), "+250");
    EXPECT_TRUE(find("Canvas/GamePlayPanel/PointsPopup").active_self());
    EXPECT_EQ(text_of("Canvas/GamePlayPanel/Score"), "250");
    EXPECT_EQ(Preferences::Instance().Score(), 250);
}

// The whole win on the shipped scene: mode 2, level 4, character 3.
TEST_F(Level, EndToEndWinOfLevelFour) {
    start_level(2, 4, 3, 4);
    Preferences::Instance().Coins(100);
    seconds(3.1f);  // the intro camera hands over
    ASSERT_TRUE(shown("Canvas/GamePlayPanel"));
    // Twelve kills of 250 make 3000, exactly the target of level 4, so the level ends on the frame
    // after the last one.
    for (int kill = 0; kill < 12; ++kill) {
        MyGameManager::Instance->LevelPoint(250);
        frames(1);
    }
    EXPECT_EQ(Preferences::Instance().Score(), 3000);
    EXPECT_TRUE(MyGameManager::GameEnd);
    EXPECT_FALSE(shown("Canvas/WinWindow"));
    seconds(1.05f);
    EXPECT_TRUE(shown("Canvas/WinWindow"));
    // The 500 for the win are already added to the 100 set above when the win window opens, well
    // before the final panel.
    EXPECT_EQ(Preferences::Instance().Coins(), 600);
    EXPECT_FALSE(shown("Canvas/LevelComplete"));
    seconds(4.9f);
    EXPECT_FALSE(shown("Canvas/LevelComplete"));
    // Steps one frame at a time to stop on the very frame the panel appears. The stopped clock and
    // paused sound checked below last only until the panel's first update, so a fixed longer wait
    // would miss them.
    for (int i = 0; i < 30 && !shown("Canvas/LevelComplete"); ++i) frames(1);
    ASSERT_TRUE(shown("Canvas/LevelComplete"));
    EXPECT_FALSE(shown("Canvas/WinWindow"));
    EXPECT_EQ(Preferences::Instance().LevelUnlock(), 5);
    EXPECT_EQ(world().clock().time_scale(), 0.0f);
    EXPECT_TRUE(world().service<Sound>().paused());
    EXPECT_EQ(SettingsStore::current().get_int("levelone", 0), 1);

    // The panel's first frame sets the clock going again and counts the reward up.
    frames(1);
    EXPECT_EQ(world().clock().time_scale(), 1.0f);
    EXPECT_FALSE(world().service<Sound>().paused());
    EXPECT_EQ(text_of("Canvas/LevelComplete/TotalCoins"), "600");
    // Only the length is checked, five characters as in "01:40", because the remaining time
    // depends on how many frames have run.
    EXPECT_EQ(text_of("Canvas/LevelComplete/RemTime").size(), 5u);
    // The reward is counted up over several frames, so the full 500 is expected only after this
    // wait.
    seconds(3.0f);
    EXPECT_EQ(text_of("Canvas/LevelComplete/Reward"), "500");
}

}  // namespace
