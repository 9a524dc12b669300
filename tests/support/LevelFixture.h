#pragma once
// Starts the shipped level scene "GamePlay" from a chosen mode, level and character.
#include "platform/app/App.h"
#include "platform/app/DeploymentConfig.h"
#include "platform/ui/Text.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"
#include "support/WorldFixture.h"

class LevelFixture : public testing_support::WorldFixture {
protected:
    LevelFixture() {
        world().service<platform::App>().use_config(platform::DeploymentConfig::from_json_text(
            R"({"application_id": "com.mechashift.test", "internet_check_url": "http://127.0.0.1:1/"})"));
        scene_manager().set_scenes_dir(std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes");
    }

    /// Writes the choice into the progress record, loads the level and runs its first frame.
    MyGameManager& start_level(int mode, int level, int character, int unlocked = 1) {
        Preferences& p = Preferences::Instance();
        p.GameMode(mode);
        p.Level(level);
        p.Itemselected(character);
        p.LevelUnlock(unlocked);
        EXPECT_TRUE(scene_manager().load_now("GamePlay"));
        frames(1);
        EXPECT_TRUE(MyGameManager::Instance);
        return *MyGameManager::Instance;
    }

    platform::SceneObject find(const char* path) { return world().find_path(path); }
    bool shown(const char* path) { return find(path).active_in_hierarchy(); }
    std::string text_of(const char* path) {
        auto* t = find(path).get_component<platform::Text>();
        return t ? t->text : "<no text>";
    }
};
