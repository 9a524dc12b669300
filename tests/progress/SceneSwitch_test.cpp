/*
 * Writes small scene files into a temporary folder, loads one and checks which scene is current
 * after a timer, a key press or a failed load. The list given to use_scene_dir is the build order,
 * and its positions, counted from 0, are the indices that the timed switch and the debug keys
 * load. A scene can be listed without having a file, which is how the tests provoke the fallback
 * and the failure. The last test leaves the temporary folder and runs on the project's own scenes
 * instead.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/kits/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/ReloadLvl.h"
#include "progress/SceneSwitch_Zorv.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// A valid scene without objects: nothing in it can start another switch, so it stays current once
// loaded.
constexpr const char* kEmpty = R"({"objects": []})";

// The loader refers to its screen, bar and text by path from the root object, so renaming a node
// here means changing those fields and the find_path calls too. The loading screen starts hidden
// and is held for at least 1 s; Level is the fallback when the menu cannot be loaded.
constexpr const char* kSplash = R"({"objects": [
  {"name": "Splash", "components": [{"type": "SwitchSplashScene"},
    {"type": "SceneLoader", "fields": {"loading_screen": "Canvas/Loading",
      "progress_bar": "Canvas/Loading/Bar", "progress_text": "Canvas/Loading/Percent",
      "min_show_s": 1, "fallback_scene": "Level"}}]},
  {"name": "Canvas", "children": [{"name": "Loading", "active": false, "children": [
    {"name": "Bar", "components": [{"type": "Image", "fields": {"fill_amount": 0}}]},
    {"name": "Percent", "components": [{"type": "Text"}]}]}]}]})";

using SceneSwitch = testing_support::WorldFixture;

TEST_F(SceneSwitch, TheSplashShowsTheBarThenOpensTheMenu) {
    // The second round takes away only the menu's file. Its name stays in the build list, so the
    // loader has to cope with a listed scene that is not on disk.
    for (bool menu_exists : {true, false}) {
        use_scene_dir({"Splash", "MainMenu", "Level"});
        write_scene("Splash", kSplash);
        write_scene("Level", kEmpty);
        if (menu_exists)
            write_scene("MainMenu", kEmpty);
        else
            std::filesystem::remove(temp_.path() / "scenes" / "MainMenu.scene.json");
        ASSERT_TRUE(scene_manager().load_now("Splash"));
        frames(1);
        // These objects belong to the splash scene, so they are used only before the switch
        // replaces it.
        SceneObject screen = world().find_path("Canvas/Loading");
        auto* bar = world().find_path("Canvas/Loading/Bar").get_component<Image>();
        auto* loader = world().find_first<SceneLoader>();
        EXPECT_TRUE(screen.active_self());
        seconds(0.5f);
        // Halfway through the 1 s minimum the bar stands near 0.45, a little behind the elapsed
        // share of 0.5.
        EXPECT_NEAR(bar->fill_amount, 0.45f, 0.03f);
        EXPECT_EQ(
            world().find_path("Canvas/Loading/Percent").get_component<Text>()->text.substr(0, 8),
            "Loading ");
        // The fallback is already chosen while the loading screen is still up, well before the
        // switch.
        EXPECT_EQ(loader->target(), menu_exists ? "MainMenu" : "Level");
        // Brings the total to 1.1 s, just past the minimum showing time.
        seconds(0.6f);
        EXPECT_EQ(scene_manager().current_name(), menu_exists ? "MainMenu" : "Level");
    }
}

TEST_F(SceneSwitch, AFailedLoadTakesTheLoadingScreenDown) {
    use_scene_dir({"Splash", "MainMenu"});
    write_scene("Splash", kSplash);  // no menu file and no fallback file
    ASSERT_TRUE(scene_manager().load_now("Splash"));
    // Longer than the 1 s minimum, so a screen still up would be stuck rather than just waiting.
    // The splash stays current and the loader is ready for another load.
    seconds(1.5f);
    EXPECT_EQ(scene_manager().current_name(), "Splash");
    EXPECT_FALSE(world().find_path("Canvas/Loading").active_self());
    EXPECT_FALSE(world().find_first<SceneLoader>()->loading());
}

TEST_F(SceneSwitch, TimedSwitchLoadsBuildIndexOne) {
    use_scene_dir({"Zero", "One"});
    write_scene("Zero", R"({"objects": [{"name": "S", "components": [
        {"type": "SceneSwitch_Zorv", "fields": {"time": 2}}]}]})");
    write_scene("One", kEmpty);
    ASSERT_TRUE(scene_manager().load_now("Zero"));
    // The checks at 1.9 and 2.1 s enclose the 2 s timer; index 1 is the second name in the list,
    // One.
    seconds(1.9f);
    EXPECT_EQ(scene_manager().current_name(), "Zero");
    seconds(0.2f);
    EXPECT_EQ(scene_manager().current_name(), "One");
}

TEST_F(SceneSwitch, DebugKeysLoadTheirBuildIndexAndTheFirstKeyWins) {
    struct Case {
        std::vector<const char*> keys;
        const char* scene;
    };
    // The digits run downwards from 9 for index 1 to 5 for index 5, with 0 for index 0. In the
    // pairs the losing key is tapped first, so "5" then "0" must still give S0: the order of the
    // checks decides, not the order of the taps.
    const std::vector<Case> cases = {{{"0"}, "S0"},      {{"9"}, "S1"},     {{"8"}, "S2"},
                                     {{"7"}, "S3"},      {{"6"}, "S4"},     {{"5"}, "S5"},
                                     {{"5", "0"}, "S0"}, {{"6", "8"}, "S2"}};
    // Keys comes last so that S0 to S5 hold the indices 0 to 5.
    use_scene_dir({"S0", "S1", "S2", "S3", "S4", "S5", "Keys"});
    for (const char* s : {"S0", "S1", "S2", "S3", "S4", "S5"}) write_scene(s, kEmpty);
    write_scene("Keys", R"({"objects": [{"name": "K", "components": [{"type": "ReloadLvl"}]}]})");
    for (const Case& c : cases) {
        // Each case leaves another scene current, so the one with the key reader is loaded anew.
        ASSERT_TRUE(scene_manager().load_now("Keys"));
        frames(1);
        // No frame runs between the taps, so both keys of a pair are waiting when the next one
        // starts.
        for (const char* k : c.keys) world().service<Input>().tap_key(k);
        frames(2);
        EXPECT_EQ(scene_manager().current_name(), c.scene) << c.keys.size();
    }
}

// Every scene around the level validates, and the shipped splash reaches the level.
TEST_F(SceneSwitch, ShippedScenesValidateAndTheSplashGoesOn) {
    scene_manager().set_scenes_dir(std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes");
    // Errors from all the files are gathered first, so a single run reports every broken scene.
    std::vector<LoadError> errors;
    for (const char* name : {"Splash", "FreeMode", "AirCombat", "Mainmenu", "GamePlayTest_Corvane",
                             "AdsTest_Corvane"}) {
        auto more = scene_manager().check_scene_file(scene_manager().scenes_dir() /
                                                     (std::string(name) + ".scene.json"));
        errors.insert(errors.end(), more.begin(), more.end());
    }
    std::string all;
    for (const auto& e : errors) all += e.to_string() + "\n";
    EXPECT_TRUE(errors.empty()) << all;
    const std::vector<std::string> expected = {"Splash",
                                               "MainMenu",
                                               "GamePlay",
                                               "FreeMode",
                                               "AirCombat",
                                               "Mainmenu",
                                               "GamePlayTest_Corvane",
                                               "AdsTest_Corvane"};
    // The order counts as well as the names, since scenes are also loaded by index. MainMenu and
    // Mainmenu are separate entries that differ only in case.
    EXPECT_EQ(scene_manager().build_list(), expected);
    ASSERT_TRUE(scene_manager().load_now("Splash"));
    seconds(2.0f);
    // The expected end depends on whether the menu's scene file is present: without it the splash
    // has to fall back to GamePlay.
    const bool menu = std::filesystem::exists(scene_manager().scenes_dir() / "MainMenu.scene.json");
    EXPECT_EQ(scene_manager().current_name(), menu ? "MainMenu" : "GamePlay");
}

}  // namespace
