#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/UiService.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class FadeTest : public testing_support::WorldFixture {
protected:
    FadeTest() {
        white = world().create_object("WhiteScreen").add_component<Image>();
        white->set_alpha(0.0f);
    }
    // 0.05 s frames keep the sums exact enough for these checks.
    void real_seconds(float s) { seconds(s, 0.05f); }
    Image* white;
};

TEST_F(FadeTest, RealTimeFadeRunsWhileTheGameClockIsFrozen) {
    world().clock().set_time_scale(0.0f);
    real_seconds(1.0f);                   // game time now lags real time by a second
    white->cross_fade_alpha(5.0f, 2.0f);  // past 1 means fully white early
    EXPECT_FLOAT_EQ(white->alpha(), 0.0f);
    real_seconds(0.4f);
    EXPECT_NEAR(white->alpha(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(white->visible_alpha(), 1.0f);
    real_seconds(1.6f);
    EXPECT_FLOAT_EQ(white->alpha(), 5.0f);  // kept as given
    EXPECT_FALSE(white->fading());
    EXPECT_EQ(world().clock().time(), 0.0);
}

TEST_F(FadeTest, ALaterFadeReplacesARunningOne) {
    white->cross_fade_alpha(5.0f, 2.0f);
    real_seconds(1.0f);
    EXPECT_NEAR(white->alpha(), 2.5f, 1e-4f);
    white->cross_fade_alpha(0.0f, 0.5f);  // from where the first one got to
    real_seconds(0.25f);
    EXPECT_NEAR(white->alpha(), 1.25f, 1e-4f);
    real_seconds(0.25f);
    EXPECT_FLOAT_EQ(white->alpha(), 0.0f);
    real_seconds(2.0f);  // the first fade never comes back
    EXPECT_FLOAT_EQ(white->alpha(), 0.0f);
    EXPECT_EQ(world().service<UiService>().fades(), 0u);
}

TEST_F(FadeTest, GameTimeFadeStandsStillAtTimeScaleZero) {
    world().clock().set_time_scale(0.0f);
    white->cross_fade_alpha(1.0f, 1.0f, /*ignore_time_scale=*/false);
    real_seconds(1.0f);
    EXPECT_FLOAT_EQ(white->alpha(), 0.0f);
    world().clock().set_time_scale(1.0f);
    real_seconds(0.5f);
    EXPECT_NEAR(white->alpha(), 0.5f, 1e-4f);
}

TEST_F(FadeTest, HiddenGraphicTakesTheTargetAtOnce) {
    white->cross_fade_alpha(1.0f, 2.0f);
    real_seconds(0.5f);
    white->object().set_active(false);  // cut short: ends where it was heading
    EXPECT_FLOAT_EQ(white->alpha(), 1.0f);
    white->cross_fade_alpha(0.2f, 2.0f);  // started while hidden
    EXPECT_FLOAT_EQ(white->alpha(), 0.2f);
    EXPECT_FALSE(white->fading());
}

TEST_F(FadeTest, DestroyedMidFadeIsDroppedQuietly) {
    white->cross_fade_alpha(1.0f, 2.0f);
    real_seconds(0.5f);
    world().destroy(white->object());
    real_seconds(0.5f);
    EXPECT_EQ(world().service<UiService>().fades(), 0u);
    EXPECT_EQ(log_.count(LogLevel::Warning) + log_.count(LogLevel::Error), 0);
}

}  // namespace
