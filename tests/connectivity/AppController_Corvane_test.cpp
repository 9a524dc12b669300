/*
 * Checks static helpers that scale lengths between a design size and the current screen, and that
 * switch lists of objects or their colliders. The scaling takes its screen size from the App
 * service of the fixture's world, so that size is set before the calls.
 */
#include <gtest/gtest.h>

#include "connectivity/AppController_Corvane.h"
#include "platform/app/App.h"
#include "platform/physics/Collider2D.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

using ScreenHelpers = testing_support::WorldFixture;

TEST_F(ScreenHelpers, DesignUnitsAndScreenPixelsConvertBothWays) {
    // Width scales by 2 and height by 1.5, which puts the design size at 1280 x 720: 2560 / 1280 =
    // 2 and 1080 / 720 = 1.5.
    world().service<App>().set_screen_size(2560, 1080);
    EXPECT_FLOAT_EQ(AppController_Corvane::getMWidth(640.0f), 1280.0f);
    EXPECT_FLOAT_EQ(AppController_Corvane::getMHeight(360.0f), 540.0f);
    EXPECT_FLOAT_EQ(AppController_Corvane::getRWidth(1280.0f), 640.0f);
    EXPECT_FLOAT_EQ(AppController_Corvane::getRHeight(540.0f), 360.0f);
}

TEST_F(ScreenHelpers, ButtonsOffSwitchesEveryObjectAndSkipsGoneOnes) {
    // The empty SceneObject sits between two real ones, so B shows that the loop carries on past
    // it.
    std::vector<SceneObject> objects = {world().create_object("A"), SceneObject(),
                                        world().create_object("B")};
    AppController_Corvane::ButtonsOff(objects, false);
    EXPECT_FALSE(objects[0].active_self());
    EXPECT_FALSE(objects[2].active_self());
    AppController_Corvane::ButtonsOff(objects, true);
    EXPECT_TRUE(objects[0].active_self());
    EXPECT_TRUE(objects[2].active_self());
}

TEST_F(ScreenHelpers, CollidersOffSwitchesThe2DCollidersOnly) {
    SceneObject a = world().create_object("A"), plain = world().create_object("Plain");
    auto* collider = a.add_component<Collider2D>();
    // The list mixes an empty object and one without a Collider2D, and neither may stop the call.
    const std::vector<SceneObject> objects = {a, SceneObject(), plain};
    AppController_Corvane::CollidersOff(objects, false);
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(a.active_self());  // the object stays shown
    AppController_Corvane::CollidersOff(objects, true);
    EXPECT_TRUE(collider->enabled());
}

}  // namespace
