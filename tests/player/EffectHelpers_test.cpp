/*
 * Checks two small visual helpers against the clock: one shows an object for a while after a
 * delay, the other shifts a texture as time passes. Both tests advance the world in 0.02 s frames
 * and read the result from the effect object or the material.
 */
#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "player/Aniamtion.h"
#include "player/EpicToon.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

constexpr float kDt = 0.02f;

class EffectHelpers : public testing_support::WorldFixture {};

TEST_F(EffectHelpers, EpicToonShowsItsEffectAfterItsDelayForThreeSecondsEachActivation) {
    SceneObject effect = world().create_object("Sparkle");
    effect.set_active(false);
    SceneObject holder = world().create_object("Holder");
    // Hidden before the component is added, so the delay starts with the activation inside the
    // loop.
    holder.set_active(false);
    auto* toon = holder.add_component<EpicToon>();
    toon->epiceffect = effect;
    toon->time = 0.5f;
    // The second round shows that hiding and showing the holder starts the whole sequence again.
    for (int round = 0; round < 2; ++round) {
        holder.set_active(true);
        // The checks fall at 0.45, 0.55, 3.45 and 3.55 s, on either side of the start at 0.5 s and
        // the end at 3.5 s.
        seconds(0.45f, kDt);
        EXPECT_FALSE(effect.active_self()) << "round " << round;
        seconds(0.1f, kDt);
        EXPECT_TRUE(effect.active_self()) << "round " << round;
        seconds(2.9f, kDt);
        EXPECT_TRUE(effect.active_self()) << "round " << round;
        seconds(0.1f, kDt);
        EXPECT_FALSE(effect.active_self()) << "round " << round;
        holder.set_active(false);
    }
}

TEST_F(EffectHelpers, AniamtionScrollsTheMainTextureWithGameTime) {
    SceneObject belt = world().create_object("Belt");
    auto* renderer = belt.add_component<Renderer>();
    auto* scroll = belt.add_component<Aniamtion>();
    scroll->scrollSpeedmove = 0.25f;
    seconds(2.0f, kDt);
    const float t = static_cast<float>(world().clock().time());
    const Vec2 offset = renderer->material().get_texture_offset("_MainTex");
    EXPECT_NEAR(offset.x, 0.25f * t, 1e-4f);
    // Guards the check above, which would also pass if the clock had hardly moved: 0.25 per second
    // over 2 s gives 0.5.
    EXPECT_NEAR(offset.x, 0.5f, 0.03f);
    EXPECT_EQ(offset.y, 0.0f);
    world().clock().set_time_scale(0.0f);
    frames(10, kDt);
    EXPECT_EQ(renderer->material().get_texture_offset("_MainTex").x, offset.x)
        << "game time: frozen at time scale 0";
}

}  // namespace
