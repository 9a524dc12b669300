#pragma once
// Loads the shipped menu scene "MainMenu" with a test deployment config and a fixed calendar
// date, and reads what the player would see.
#include <string>

#include "platform/app/App.h"
#include "platform/app/DeploymentConfig.h"
#include "platform/kits/DailyRewards.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

class MenuFixture : public testing_support::WorldFixture {
protected:
    MenuFixture() {
        world().service<platform::App>().use_config(platform::DeploymentConfig::from_json_text(
            R"({"application_id": "com.mechashift.test",
                "more_games_url": "https://example.com/more",
                "privacy_policy_url": "https://example.com/privacy"})"));
        scene_manager().set_scenes_dir(std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes");
        platform::DailyRewards::today = [this] { return date_; };
    }

    /// Loads the menu scene and runs its first frames. With `gate_open` the first-run gate is
    /// open already (a returning player).
    void open_menu(bool gate_open = true) {
        if (gate_open) {
            platform::SettingsStore::current().set_int("MMValue", 1);
            platform::SettingsStore::current().save();
        }
        ASSERT_TRUE(scene_manager().load_now("MainMenu"));
        frames(2);
    }

    platform::SceneObject find(const char* path) { return world().find_path(path); }
    bool shown(const char* path) { return find(path).active_in_hierarchy(); }
    bool press(const char* path) { return platform::press_button(world(), path); }
    std::string text_of(const char* path) {
        auto* t = find(path).get_component<platform::Text>();
        return t ? t->text : "<no text>";
    }

    int64_t date_ = 20000;
};
