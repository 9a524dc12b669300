#include "app/AutoplayBot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <utility>

#include "app/PlayCommand.h"
#include "app/StateHash.h"
#include "platform/input/Input.h"
#include "platform/input/TouchJoystick.h"
#include "platform/ui/Button.h"
#include "platform/physics/BoxCollider.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"
#include "support/WorldFixture.h"

using namespace app;
using platform::Input;

namespace {

// A level controller, the robot, two live enemies, one asleep (hidden) right next to the robot,
// and the tutorial panel with its OK button.
constexpr const char* kScene = R"({"scene": "Bot", "objects": [
  {"name": "GameManager", "components": [{"type": "MyGameManager", "fields": {
     "TimeForEachLevel": [90], "TrasformerPlayers": ["Robot"], "TutorialPanel": "Canvas/TutorialPanel"}}]},
  {"name": "Robot", "tag": "Player"},
  {"name": "Near", "tag": "RoboEnemy", "position": [0, 0, 20]},
  {"name": "Group", "children": [{"name": "Far", "tag": "Enemy", "position": [50, 0, 0]}]},
  {"name": "Asleep", "tag": "RoboEnemy", "active": false, "position": [0, 0, 5]},
  {"name": "Canvas", "children": [{"name": "TutorialPanel", "active": false, "children": [
     {"name": "Close", "components": [{"type": "Button", "fields": {"on_click": [
        {"target": "GameManager", "component": "MyGameManager", "op": "DeActiveTutorialPanel"}]}}]}]}]}
]})";

class Bot : public testing_support::WorldFixture {
protected:
    Bot() {
        use_scene_dir({"Bot"});
        write_scene("Bot", kScene);
        Preferences& p = Preferences::Instance();
        p.GameMode(2);
        p.Level(1);
        EXPECT_TRUE(scene_manager().load_now("Bot"));
        frames(1);
    }
    Input& in() { return world().service<Input>(); }
    /// The bot decides, then a frame latches its input.
    void turn(AutoplayBot& bot) {
        bot.think();
        frames(1);
    }
};

TEST_F(Bot, GoesForTheNearestLiveEnemyAndHoldsFireInRange) {
    AutoplayBot bot(world());
    const uint64_t before = hash_world_state(world());
    bot.think();
    EXPECT_EQ(hash_world_state(world()), before);  // it reads the scene; only input changes
    frames(1);
    EXPECT_EQ(bot.target(), world().find_path("Near"));  // not the hidden one beside the robot
    EXPECT_FLOAT_EQ(in().get_axis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(in().get_axis("Horizontal"), 0.0f);
    EXPECT_TRUE(in().get_button("Fire1"));

    world().find_path("Robot").set_position({0, 0, 12});  // inside the stand-off distance
    turn(bot);
    EXPECT_FLOAT_EQ(in().get_axis("Vertical"), 0.0f);
    EXPECT_TRUE(in().get_button("Fire1"));

    world().destroy(world().find_path("Near"));
    frames(1);
    turn(bot);
    EXPECT_EQ(bot.kills(), 1);
    EXPECT_EQ(bot.target(), world().find_path("Group/Far"));
    EXPECT_FLOAT_EQ(in().get_axis("Horizontal"), 1.0f);
    EXPECT_LT(in().get_axis("Vertical"), 0.0f);
    EXPECT_FALSE(in().get_button("Fire1"));  // about 51 units away

    world().find_path("Group").set_active(false);  // a hidden group is not a kill
    turn(bot);
    EXPECT_EQ(bot.kills(), 1);
    EXPECT_FALSE(bot.target());
    EXPECT_FLOAT_EQ(in().get_axis("Horizontal"), 0.0f);
}

TEST_F(Bot, CloseUpItTurnsToAimAndWalksOnWhenAWallBlocksTheLineOfFire) {
    AutoplayBot bot(world());
    platform::SceneObject robot = world().find_path("Robot");
    robot.set_position({0, 0, 12});  // 8 from "Near": inside the stand-off distance
    robot.set_rotation(platform::quat_from_euler_deg({0, 90, 0}));  // facing +x, not the target
    turn(bot);
    // The stick is read in the robot's own frame here (no follow camera): the target is to its
    // left, so a small push to the left.
    const float push = std::hypot(in().get_axis("Horizontal"), in().get_axis("Vertical"));
    EXPECT_GT(push, 0.1f) << "a nudge towards the target turns the robot";
    EXPECT_LT(push, 0.5f) << "without walking it up to the target";
    EXPECT_LT(in().get_axis("Horizontal"), 0.0f);

    robot.set_rotation(platform::quat_identity());  // facing the target
    turn(bot);
    EXPECT_FLOAT_EQ(in().get_axis("Vertical"), 0.0f) << "aimed: it stands and fires";

    platform::SceneObject wall = world().create_object("Wall");
    wall.set_position({0, 1, 16});
    wall.add_component<platform::BoxCollider>()->size = {6, 4, 0.5f};
    turn(bot);
    EXPECT_FLOAT_EQ(in().get_axis("Vertical"), 1.0f) << "a wall in the line of fire: walk on";
}

TEST_F(Bot, TooCloseForItsGunItStepsBackFromEveryEnemyThatNear) {
    // Stepped out of a vehicle a unit from an enemy, facing it: the gun's muzzle, a unit off the
    // robot's middle, would be beside or past it, so the robot backs off instead of firing.
    AutoplayBot bot(world());
    platform::SceneObject robot = world().find_path("Robot");
    robot.set_position({0, 0, 19});  // "Near" stands at z 20
    turn(bot);
    EXPECT_FLOAT_EQ(in().get_axis("Vertical"), -1.0f);
    EXPECT_FLOAT_EQ(in().get_axis("Horizontal"), 0.0f);
    // A second enemy as near on its left: backing straight off the first would not clear it, so
    // the way out leads away from both.
    platform::SceneObject left = world().create_object("Left");
    left.set_tag("RoboEnemy");
    left.set_position({-1, 0, 19});
    frames(1);
    turn(bot);
    EXPECT_FLOAT_EQ(in().get_axis("Vertical"), -1.0f);
    EXPECT_FLOAT_EQ(in().get_axis("Horizontal"), 1.0f);
    // Out at 3 units it stands, aims and fires again.
    world().destroy(left);
    robot.set_position({0, 0, 17});
    frames(1);
    turn(bot);
    EXPECT_FLOAT_EQ(in().get_axis("Vertical"), 0.0f);
    EXPECT_TRUE(in().get_button("Fire1"));
}

TEST_F(Bot, ClosesTheTutorialAndLetsGoWhenTheLevelEnds) {
    AutoplayBot bot(world());
    turn(bot);
    ASSERT_TRUE(in().get_button("Fire1"));
    MyGameManager::Instance->ActiveTutorialPanel();
    ASSERT_EQ(world().clock().time_scale(), 0.0f);
    bot.think();
    EXPECT_FALSE(world().find_path("Canvas/TutorialPanel").active_self());
    EXPECT_EQ(world().clock().time_scale(), 1.0f);

    MyGameManager::GameEnd = true;
    turn(bot);
    EXPECT_FALSE(in().get_button("Fire1"));
    EXPECT_FLOAT_EQ(in().get_axis("Vertical"), 0.0f);
}

// The touch bot's scene: the robot's on-screen controls as the level lays them out.
constexpr const char* kTouchScene = R"({"scene": "Bot", "objects": [
  {"name": "GameManager", "components": [{"type": "MyGameManager", "fields": {
     "TimeForEachLevel": [90], "TrasformerPlayers": ["Robot"]}}]},
  {"name": "Robot", "tag": "Player"},
  {"name": "Near", "tag": "RoboEnemy", "position": [0, 0, 20]},
  {"name": "Canvas", "children": [{"name": "TransGamePlay", "children": [
     {"name": "FireButton", "components": [{"type": "Button", "fields": {
        "on_press": [{"target": "GameManager", "component": "MyGameManager", "op": "MakeBoolTrue"}],
        "on_release": [{"target": "GameManager", "component": "MyGameManager", "op": "MakeBoolFalse"}]}}]},
     {"name": "Missile", "components": [{"type": "Button", "fields": {"on_click": [
        {"target": "GameManager", "component": "MyGameManager", "op": "RobotFireChange"}]}}]},
     {"name": "Joystick", "components": [{"type": "TouchJoystick"}]}]}]}
]})";

// In touch mode the bot works the drawn stick and fire button; it never sets an axis or Fire1.
TEST_F(Bot, TouchModePlaysThroughTheOnScreenStickAndFireButton) {
    write_scene("Bot", kTouchScene);
    ASSERT_TRUE(scene_manager().load_now("Bot"));
    frames(1);
    BotSettings touch;
    touch.touch = true;
    AutoplayBot bot(world(), touch);
    auto* stick = world().find_path("Canvas/TransGamePlay/Joystick").get_component<platform::TouchJoystick>();
    auto* fire = world().find_path("Canvas/TransGamePlay/FireButton").get_component<platform::Button>();

    turn(bot);
    EXPECT_TRUE(fire->held());
    EXPECT_TRUE(MyGameManager::Instance->playerfires);
    EXPECT_FALSE(in().get_button("Fire1"));
    EXPECT_NEAR(stick->stick().y, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(in().get_axis("Vertical"), in().get_layer_axis("", "Vertical"))
        << "all of the stick comes from the joystick";
    EXPECT_EQ(bot.missiles_fired(), 1) << "a tap on the drawn missile button";
    world().find_path("Canvas/TransGamePlay/Missile").get_component<platform::Button>()->interactable = false;
    seconds(2.0f);
    turn(bot);
    EXPECT_EQ(bot.missiles_fired(), 1) << "a greyed button takes no tap";

    world().find_path("Near").set_position({0, 0, 60});  // out of range: the fire finger lifts
    turn(bot);
    EXPECT_FALSE(fire->held());
    EXPECT_FALSE(MyGameManager::Instance->playerfires);
    EXPECT_NEAR(stick->stick().y, 1.0f, 1e-4f);

    MyGameManager::GameEnd = true;  // the thumb lifts off the stick too
    turn(bot);
    EXPECT_EQ(stick->stick(), platform::Vec2(0.0f));
    EXPECT_FLOAT_EQ(in().get_axis("Vertical"), 0.0f);
}

/// Level 1 of the shipped scenes, played headless by the bot at 10 frames a second.
PlayOptions level_one(int mode, int character, bool touch = false) {
    PlayOptions o;
    o.mode = mode;
    o.level = 1;
    o.character = character;
    o.touch = touch;
    o.run.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
    o.run.dt_s = 0.1f;
    return o;
}

// With the shipped level, the bot completes level 1 of mode 2 with every character, and the
// report's coins and unlocks follow from the win.
TEST(Play, EveryCharacterWinsLevelOneOfModeTwo) {
    platform::Log::set_stderr(false);
    for (int character = 1; character <= 5; ++character) {
        const PlayOptions o = level_one(2, character);
        std::ostringstream out, err;
        PlayReport r;
        EXPECT_EQ(run_play(o, out, err, &r), 0) << err.str();
        ASSERT_FALSE(r.outcome.empty()) << "character " << character;
        EXPECT_EQ(r.target, 1500);
        EXPECT_EQ(r.unlock_key, "levelUnlock");
        // The bot shoots its way to the target: six kills of 250 within the 90 s.
        EXPECT_EQ(r.outcome, "level complete") << "character " << character;
        EXPECT_EQ(r.kills, 6) << "character " << character;
        EXPECT_EQ(r.coins_after, r.coins_before + 500);
        EXPECT_EQ(r.unlock_after, 2);
        EXPECT_LT(r.game_time_s, 90.0 + 6.5);
        EXPECT_EQ(r.frames, static_cast<int64_t>(std::lround(r.simulated_s / 0.1)));
    }
    platform::Log::set_stderr(true);
}

// Through the on-screen controls only, the bot wins level 1 of every mode; each character plays
// once (the balance runs in docs/program.md cover every pairing).
TEST(Play, TouchBotWinsLevelOneOfEveryMode) {
    platform::Log::set_stderr(false);
    for (int mode = 2; mode <= 6; ++mode) {
        const PlayOptions o = level_one(mode, mode - 1, true);
        std::ostringstream out, err;
        PlayReport r;
        EXPECT_EQ(run_play(o, out, err, &r), 0) << err.str();
        EXPECT_EQ(r.outcome, "level complete") << "mode " << mode;
        EXPECT_NE(out.str().find("on-screen controls"), std::string::npos);
    }
    platform::Log::set_stderr(true);
}

// In the modes with other forms the bot takes each for a stretch through the player's own
// controls, keyboard and on-screen alike, and still wins: the car driven and flown well above
// the street, the lion moved about, the ship flown up into its height band (on the keyboard,
// which has its climb key).
TEST(Play, TheBotTakesTheFormsOfTheModeAndStillWins) {
    struct Case {
        int mode;
        bool touch;
        BotForm form;
        double min_s;   // game seconds in the form
        float min_top;  // the highest its body went
        float min_travel;  // how far it went across the ground (touch: the car's pedals)
    };
    const Case cases[] = {{3, false, BotForm::Car, 4.0, 0.0f, 10.0f},
                          {3, false, BotForm::FlyingCar, 4.0, 5.0f, 10.0f},
                          {3, true, BotForm::Car, 4.0, 0.0f, 10.0f},
                          {3, true, BotForm::FlyingCar, 4.0, 5.0f, 10.0f},
                          {5, false, BotForm::Lion, 6.0, 0.0f, 0.0f},
                          {6, false, BotForm::Ship, 6.0, 31.9f, 0.0f},  // into its band
                          {6, true, BotForm::Ship, 6.0, 0.0f, 0.0f}};
    platform::Log::set_stderr(false);
    for (const auto& [mode, touch] :
         {std::pair{3, false}, {3, true}, {5, false}, {6, false}, {6, true}}) {
        const PlayOptions o = level_one(mode, 2, touch);
        std::ostringstream out, err;
        PlayReport r;
        EXPECT_EQ(run_play(o, out, err, &r), 0) << err.str();
        const std::string what = "mode " + std::to_string(mode) + (touch ? " touch" : "");
        EXPECT_EQ(r.outcome, "level complete") << what;
        EXPECT_GT(r.form_s[static_cast<int>(BotForm::Robot)], 5.0) << what;
        for (const Case& c : cases) {
            if (c.mode != mode || c.touch != touch) continue;
            const int f = static_cast<int>(c.form);
            EXPECT_GE(r.form_s[f], c.min_s) << what << ", " << bot_form_name(c.form);
            EXPECT_GE(r.form_top[f], c.min_top) << what << ", " << bot_form_name(c.form);
            EXPECT_GE(r.form_travel[f], c.min_travel) << what << ", " << bot_form_name(c.form);
        }
    }
    platform::Log::set_stderr(true);
}

// The whole path a new player takes: from the splash, by taps alone, into level 1 and back.
TEST(Play, FromTheMenuAFreshInstallTapsItsWayIntoTheLevelAndBack) {
    platform::Log::set_stderr(false);
    PlayOptions o;
    o.from_menu = true;
    o.run.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
    o.run.dt_s = 0.1f;
    std::ostringstream out, err;
    PlayReport r;
    EXPECT_EQ(run_play(o, out, err, &r), 0) << err.str() << out.str();
    EXPECT_EQ(r.outcome, "level complete");
    EXPECT_TRUE(r.back_in_menu);
    const std::vector<std::string> expected = {
        "Canvas/DailyReward/Claim",       "Canvas/DailyReward/Close",
        "Canvas/MainMenu/Play",           "Canvas/GameType/Challenge",
        "Canvas/ItemSelection/Play",      "Canvas/LevelSelectionScroll/Pages/Page0/Level1/Play",
        "Canvas/LevelSelectionScroll/Go", "Canvas/LevelComplete/MainMenu"};
    EXPECT_EQ(r.taps, expected);
    EXPECT_EQ(r.coins_after, 1000 + 500) << "the first day's prize, then the level's reward";
    EXPECT_EQ(r.unlock_after, 2);
    EXPECT_NE(out.str().find("back in menu yes"), std::string::npos);
    platform::Log::set_stderr(true);
}

TEST(Play, FromTheMenuALockedChoiceStopsWithItsReason) {
    platform::Log::set_stderr(false);
    const struct {
        int level, character;
        const char* reason;
    } cases[] = {{3, 1, "level 3 is locked"},
                 {1, 3, "character 3 is locked and the coins do not reach its price"}};
    for (const auto& c : cases) {
        PlayOptions o;
        o.from_menu = true;
        o.level = c.level;
        o.character = c.character;
        o.run.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
        o.run.dt_s = 0.1f;
        std::ostringstream out, err;
        PlayReport r;
        EXPECT_EQ(run_play(o, out, err, &r), 1) << c.reason;
        EXPECT_EQ(r.detail, std::string("stuck: ") + c.reason);
        EXPECT_FALSE(r.back_in_menu);
    }
    platform::Log::set_stderr(true);
}

}  // namespace
