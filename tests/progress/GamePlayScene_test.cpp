#include <gtest/gtest.h>

#include "support/LevelFixture.h"

namespace {

using GamePlayScene = LevelFixture;

// The shipped level scene and every template load without a single error.
TEST_F(GamePlayScene, ShippedSceneAndTemplatesValidate) {
    auto errors = scene_manager().check_scene_file(scene_manager().scenes_dir() /
                                                   "GamePlay.scene.json");
    for (const std::string& t : scene_manager().templates().names()) {
        auto more = scene_manager().check_template(t);
        errors.insert(errors.end(), more.begin(), more.end());
    }
    std::string all;
    for (const auto& e : errors) all += e.to_string() + "\n";
    EXPECT_TRUE(errors.empty()) << all;
}

}  // namespace
