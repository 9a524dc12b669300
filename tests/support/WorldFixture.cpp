/*
 * Sets up the global state and the world for one test and undoes both afterwards. Statics and the
 * settings store are process-wide, so they are put in place before the world exists and cleared
 * after it is gone. The scene helpers write into the temporary folder that use_scene_dir hands to
 * the scene manager.
 */
#include "support/WorldFixture.h"

#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

namespace testing_support {

WorldFixture::WorldFixture() {
    platform::Log::set_stderr(false);
    platform::TypeRegistry::reset_statics();
    // Every test gets its own settings file: no test sees another's progress or the player's.
    platform::SettingsStore::install(
        std::make_unique<platform::SettingsStore>(temp_.path() / "data" / "settings.db"));
    world_ = std::make_unique<platform::World>(1);
}

WorldFixture::~WorldFixture() {
    // Destroyed first, while the statics and the settings store are still there for its objects.
    world_.reset();
    platform::TypeRegistry::reset_statics();
    platform::SettingsStore::uninstall();
    platform::Log::set_stderr(true);
}

void WorldFixture::frames(int n, float dt_s) {
    for (int i = 0; i < n; ++i) world_->step(dt_s);
}

void WorldFixture::seconds(float s, float dt_s) { world_->run_for(s, dt_s); }

void WorldFixture::use_scene_dir(const std::vector<std::string>& names) {
    nlohmann::json j = {{"scenes", names}};
    // For names {"Arena"} the file holds {"scenes":["Arena"]}.
    temp_.write("scenes/build.json", j.dump());
    std::filesystem::create_directories(temp_.path() / "scenes" / "templates");
    scene_manager().set_scenes_dir(temp_.path() / "scenes");
}

void WorldFixture::write_scene(const std::string& name, const std::string& json) {
    temp_.write("scenes/" + name + ".scene.json", json);
}

void WorldFixture::write_template(const std::string& name, const std::string& json) {
    temp_.write("scenes/templates/" + name + ".json", json);
    // Empties the loaded templates, so a name written twice in one test yields the newer text.
    scene_manager().templates().clear();
}

}  // namespace testing_support
