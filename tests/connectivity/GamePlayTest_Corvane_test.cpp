/*
 * Loads two test scenes from the source tree and presses their buttons to check which panels are
 * shown. Presses go by object path, so the tests depend on the hierarchy and spelling in the scene
 * files as well as on the button wiring.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class TestScreens : public testing_support::WorldFixture {
protected:
    TestScreens() {
        // Scenes come from the source directory, so the result does not depend on the working
        // directory.
        scene_manager().set_scenes_dir(std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes");
    }
    bool shown(const char* path) { return world().find_path(path).active_self(); }
};

// The shipped level-flow test screen: each button shows its panel over "game on", Back returns.
TEST_F(TestScreens, LevelFlowPanelsComeAndGo) {
    // Loading is asserted because the paths below exist only in this scene. One frame then runs
    // before the first press.
    ASSERT_TRUE(scene_manager().load_now("GamePlayTest_Corvane"));
    frames(1);
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Canvas/GameOn/Pause", "Canvas/PausePanel"},
        {"Canvas/GameOn/GameOver", "Canvas/GameOverPanel"},
        {"Canvas/GameOn/Success", "Canvas/SuccessPanel"}};
    // The cases share one loaded scene, so Back must bring GameOn back before the next button
    // under it is pressed.
    for (auto [btn, panel] : cases) {
        ASSERT_TRUE(press_button(world(), btn)) << btn;
        EXPECT_TRUE(shown(panel));
        EXPECT_FALSE(shown("Canvas/GameOn"));
        // For the first case the path is "Canvas/PausePanel/Back". The temporary string lives
        // until the call has returned, so its c_str() stays valid.
        ASSERT_TRUE(press_button(world(), (std::string(panel) + "/Back").c_str()));
        EXPECT_FALSE(shown(panel));
        EXPECT_TRUE(shown("Canvas/GameOn"));
    }
}

TEST_F(TestScreens, AdvertScreenSwitchesPanels) {
    ASSERT_TRUE(scene_manager().load_now("AdsTest_Corvane"));
    frames(1);
    ASSERT_TRUE(press_button(world(), "Canvas/MainMenuPannel/Selection"));
    EXPECT_TRUE(shown("Canvas/selectionPannel"));
    EXPECT_FALSE(shown("Canvas/MainMenuPannel"));
    ASSERT_TRUE(press_button(world(), "Canvas/selectionPannel/MainMenu"));
    EXPECT_TRUE(shown("Canvas/MainMenuPannel"));
    EXPECT_FALSE(shown("Canvas/selectionPannel"));
}

}  // namespace
