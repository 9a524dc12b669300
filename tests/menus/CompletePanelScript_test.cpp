/*
 * Checks the panel shown at the end of a level: how it formats the remaining time, what its first
 * frame restores, how the reward counts up and how a watched video pays it again. The fixture
 * leaves the world as a finished level would, with the clock frozen and the sound paused, and
 * keeps the panel inactive. A test therefore has to activate the panel and run a frame before it
 * looks at the result.
 */
#include "menus/CompletePanelScript.h"

#include <gtest/gtest.h>

#include "ads/Data.h"
#include "platform/audio/Sound.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

TEST(CompletePanelScript, TheTimeShowsWholeMinutesAndSecondsRoundedHalfToEven) {
    // The seconds are rounded before they are split into minutes: 59.5 becomes 60 and shows 01:00,
    // and 60.5 also becomes 60. A tie goes to the even neighbour, so 12.5 gives 12 but 13.5 gives
    // 14. Negative time shows as zero.
    const std::pair<float, const char*> cases[] = {
        {180.0f - 95.2f, "01:25"}, {0.0f, "00:00"},   {12.5f, "00:12"},
        {13.5f, "00:14"},          {60.5f, "01:00"},  {59.5f, "01:00"},
        {119.6f, "02:00"},         {-20.0f, "00:00"}, {600.0f, "10:00"}};
    for (auto [t, text] : cases) EXPECT_EQ(CompletePanelScript::FormatCompleteTime(t), text) << t;
}

class CompletePanelTest : public testing_support::WorldFixture {
protected:
    CompletePanelTest() {
        // The level controller, as the level leaves it when it shows the panel.
        SceneObject gm = world().create_object("GameManager");
        // The controller's object stays inactive in these tests, so Instance is set by hand below.
        gm.set_active(false);
        auto* level = gm.add_component<MyGameManager>();
        // Level 3 takes the third entry: 180 - 95.2 = 84.8 s, which rounds to 85 and shows as
        // 01:25.
        level->TimeForEachLevel = {120.0f, 150.0f, 180.0f};
        level->myTime = 95.2f;
        MyGameManager::Instance = level;
        Preferences::Instance().Level(3);
        Preferences::Instance().Coins(700);

        panel = world().create_object("LevelComplete");
        panel.set_active(false);
        script = panel.add_component<CompletePanelScript>();
        for (auto* t : {&script->TotalCoins, &script->RemTime, &script->field})
            *t = world().create_object("Text", panel).add_component<Text>();
        script->double_reward_button = world().create_object("Double", panel);
        script->targetScore = 500.0f;
        world().clock().set_time_scale(0.0f);
        world().service<Sound>().set_paused(true);
    }
    SceneObject panel;
    CompletePanelScript* script = nullptr;
};

TEST_F(CompletePanelTest, ItsFirstFrameRestartsTheClockAndShowsTimeAndCoins) {
    panel.set_active(true);
    frames(1);
    EXPECT_EQ(world().clock().time_scale(), 1.0f);
    EXPECT_FALSE(world().service<Sound>().paused());
    EXPECT_EQ(CompletePanelScript::Instance.get(), script);
    EXPECT_EQ(script->RemTime->text, "01:25");
    EXPECT_EQ(script->TotalCoins->text, "700");
}

// After i counting frames the text is 3 x i: 498 at index 166. Another full step would give 501,
// so the count is cut to 500 at index 167 and the remaining 33 entries repeat it.
TEST_F(CompletePanelTest, TheCountClimbsThreePerFrameAt60HzAndEndsOnTheTarget) {
    panel.set_active(true);
    std::vector<std::string> shown;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        shown.push_back(script->field->text);
    }
    // The panel's first frame began with the clock still frozen: it adds nothing.
    EXPECT_EQ(shown[0], "0");
    EXPECT_EQ(shown[1], "3");
    EXPECT_EQ(shown[2], "6");
    EXPECT_EQ(shown[3], "9");
    EXPECT_EQ(shown.back(), "500");
    EXPECT_EQ(script->currentDisplayScore, 500.0f);
    EXPECT_EQ(shown[166], "498");
    EXPECT_EQ(shown[167], "500") << "the last step stops on the target";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "500"), 200 - 167);
}

TEST_F(CompletePanelTest, FramesShorterThanAStepCountNothing) {
    panel.set_active(true);
    // At 3 points per 1/60 s such a frame is worth 0.6 of a point. Fractions are not carried over,
    // or 50 frames would have added up to about 29.
    frames(50, 1.0f / 300.0f);
    EXPECT_EQ(script->currentDisplayScore, 0.0f);
}

// The level's 500 is added to the saved 700 once the video is reported, and the panel's own text
// shows twice 500. The button press alone just stores the reward code.
TEST_F(CompletePanelTest, TheDoubleRewardPaysOnceMoreAndHidesItsButton) {
    panel.set_active(true);
    frames(1);
    script->BtnDoubleReward();
    EXPECT_EQ(Data::value, reward_value(RewardCode::DoubleReward));
    Data::RewardedAdWatched();  // the video was watched: the relay pays through Instance
    EXPECT_EQ(Preferences::Instance().Coins(), 1200);
    EXPECT_EQ(script->TotalCoins->text, "1200");
    EXPECT_EQ(script->field->text, "1000");
    EXPECT_FALSE(script->double_reward_button.active_self());
    frames(1);
    EXPECT_EQ(script->field->text, "3") << "the count-up is not over: it writes over the 1000";
}

}  // namespace
