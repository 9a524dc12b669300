/*
 * Checks two small panel components by running frames and simulated time: a button blocker that
 * fills and hides itself, and a loading cover that destroys its object.
 */
#include <gtest/gtest.h>

#include "ads/ButtonBloker.h"
#include "ads/DestroyAdsLoadPannel.h"
#include "platform/ui/Image.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

using PanelHelpers = testing_support::WorldFixture;

TEST_F(PanelHelpers, TheBlockerFillsOverAbout200FramesThenHides) {
    SceneObject blocker = world().create_object("Blocker");
    auto* image = blocker.add_component<Image>();
    blocker.add_component<ButtonBloker>();
    frames(190);
    EXPECT_TRUE(blocker.active_self());
    // At about 1/200 per frame, 190 frames give roughly 0.95; the 15 after that pass the end,
    // which hides the object and resets the fill to 0.
    EXPECT_GT(float(image->fill_amount), 0.9f);
    frames(15);
    EXPECT_FALSE(blocker.active_self());
    EXPECT_EQ(float(image->fill_amount), 0.0f);
    // Shown again, it runs again.
    blocker.set_active(true);
    frames(100);
    EXPECT_TRUE(blocker.active_self());
    EXPECT_NEAR(float(image->fill_amount), 0.5f, 0.02f);
}

TEST_F(PanelHelpers, TheLoadingCoverIsGoneAThirdOfASecondAfterItIsShown) {
    SceneObject cover = world().create_object("Cover");
    cover.set_active(false);
    cover.add_component<DestroyAdsLoadPannel>();
    // Frames spent inactive do not count towards the cover's lifetime.
    frames(30);
    EXPECT_TRUE(static_cast<bool>(cover));
    cover.set_active(true);
    seconds(0.25f);
    EXPECT_TRUE(static_cast<bool>(cover));
    // The total is now 0.35 s, just over a third of a second.
    seconds(0.1f);
    EXPECT_FALSE(static_cast<bool>(cover));
}

}  // namespace
