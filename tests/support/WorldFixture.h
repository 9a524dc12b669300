#pragma once
// The world fixture: a fresh world, fresh statics, a captured log and a temporary folder per
// test, and helpers to build tiny scenes and advance frames at a fixed step.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "support/TempDir.h"

namespace testing_support {

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture();
    ~WorldFixture() override;

    platform::World& world() { return *world_; }
    platform::SceneManager& scene_manager() { return world_->service<platform::SceneManager>(); }
    /// Advances n frames of dt_s each (default 1/60 s).
    void frames(int n, float dt_s = 1.0f / 60.0f);
    /// Advances frames of dt_s until `seconds` have passed.
    void seconds(float seconds, float dt_s = 1.0f / 60.0f);
    /// Uses a scenes folder in the temp dir: writes build.json listing `names`.
    void use_scene_dir(const std::vector<std::string>& names);
    /// Writes a scene file of the temp scenes folder.
    void write_scene(const std::string& name, const std::string& json);
    void write_template(const std::string& name, const std::string& json);

    TempDir temp_;
    platform::LogCapture log_;
    std::unique_ptr<platform::World> world_;
};

}  // namespace testing_support
