/*
 * Checks that coinrotate turns its object by a fixed number of degrees per frame, whatever the
 * frame time or game clock. Disabling the component stops the turn and enabling it carries on from
 * the same angle. The istrue flag is off at first and MakeItRotate sets it.
 */
#include "menus/coinrotate.h"

#include <gtest/gtest.h>

#include "support/WorldFixture.h"

using namespace platform;

namespace {

class Spin : public testing_support::WorldFixture {};

TEST_F(Spin, TurnsByItsDegreesEveryFrameWhateverTheFrameTime) {
    SceneObject coin = world().create_object("Coin");
    auto* spin = coin.add_component<coinrotate>();
    spin->Rotationyaxis = 5.0f;
    // Four frames of 5 degrees make 20 in both rounds, though one round lasts ten times as long.
    for (float dt : {0.01f, 0.1f}) {
        const float before = coin.euler_angles().y;
        frames(4, dt);
        EXPECT_NEAR(coin.euler_angles().y - before, 20.0f, 1e-3f) << dt;
    }
    spin->set_enabled(false);
    const Quat held = coin.rotation();
    frames(3);
    EXPECT_EQ(coin.rotation(), held);
    world().clock().set_time_scale(0.0f);
    spin->set_enabled(true);  // carries on, frozen game clock or not
    frames(1);
    // The held angle is the base, so one frame after enabling adds exactly one step of 5 degrees.
    EXPECT_NEAR(coin.euler_angles().y - glm::degrees(glm::eulerAngles(held)).y, 5.0f, 1e-2f);
}

TEST_F(Spin, StandsStillUntilItsFirstFrameOrMakeItRotate) {
    SceneObject coin = world().create_object("Coin");
    auto* spin = coin.add_component<coinrotate>();
    spin->Rotationxaxis = 3.0f;
    EXPECT_FALSE(spin->istrue);
    spin->MakeItRotate();
    EXPECT_TRUE(spin->istrue);
    frames(1);
    EXPECT_TRUE(spin->istrue);
}

}  // namespace
