/*
 * Loads a scene written as inline JSON through the scene manager and reads the resulting ModelView
 * components back, checking both the fields the scene sets and those it leaves out.
 */
#include "platform/render/ModelView.h"

#include <gtest/gtest.h>

#include "support/WorldFixture.h"

using namespace platform;

namespace {

class ModelViewTest : public testing_support::WorldFixture {
protected:
    ModelViewTest() { use_scene_dir({"Yard"}); }
};

TEST_F(ModelViewTest, LoadsItsFieldsAndKeepsDefaultsForWhatTheSceneLeavesOut) {
    write_scene("Yard", R"({"objects": [
        {"name": "Robot", "components": [{"type": "ModelView",
            "fields": {"model": "robot_1", "clip": "ToCar", "offset": [0, -1, 0], "scale": [2, 2, 2]}}]},
        {"name": "Crate", "components": [{"type": "ModelView", "fields": {"model": "crate"}}]}]})");
    ASSERT_TRUE(scene_manager().load_now("Yard"));
    auto* robot = world().find("Robot").get_component<ModelView>();
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->model, "robot_1");
    EXPECT_EQ(robot->clip, "ToCar");
    EXPECT_EQ(robot->offset, Vec3(0, -1, 0));
    EXPECT_EQ(robot->scale, Vec3(2));
    auto* crate = world().find("Crate").get_component<ModelView>();
    ASSERT_NE(crate, nullptr);
    // The crate's entry names only a model, so these values come from the component's own
    // defaults: no clip and a scale of one.
    EXPECT_TRUE(crate->clip.empty());
    EXPECT_EQ(crate->scale, Vec3(1));
}

}  // namespace
