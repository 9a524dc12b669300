// The view's effects read from the game: a shot appearing flashes at the muzzle and shows as a
// streak in flight, a shot ending early throws sparks, a blast object explodes, pickups glow, and
// a drop in the player's health flashes the screen.
#include <gtest/gtest.h>

#include "app/window/SceneView.h"
#include "platform/weapons/Projectile.h"
#include "player/ExploreBody.h"
#include "progress/MyGameManager.h"
#include "support/WorldFixture.h"

using namespace platform;
using namespace frontend;

namespace {

class EffectsTest : public testing_support::WorldFixture {
protected:
    ~EffectsTest() override { MyGameManager::PlayerHealth = saved_health_; }
    int glowing() const {
        int n = 0;
        for (const Billboard& b : frame_.billboards) n += b.additive;
        return n;
    }
    SceneView view_;
    SceneFrame frame_;
    int saved_health_ = MyGameManager::PlayerHealth;
};

TEST_F(EffectsTest, AShotFlashesFliesAsAStreakAndThrowsSparksWhereItEnds) {
    view_.build(world(), frame_);
    const int before = glowing();
    SceneObject shot = world().create_object("Bullet");
    shot.set_position({0, 1, 5});
    shot.add_component<Projectile>()->Lifetime = 3.0f;
    view_.build(world(), frame_);
    EXPECT_GE(glowing(), before + 1);  // the muzzle flash
    ASSERT_EQ(frame_.streaks.size(), 1u);
    EXPECT_EQ(frame_.streaks[0].to, Vec3(0, 1, 5));
    shot.set_active(false);  // back to its pool well before its lifetime: it struck something
    view_.build(world(), frame_);
    EXPECT_TRUE(frame_.streaks.empty());
    EXPECT_GE(glowing(), before + 8);
}

TEST_F(EffectsTest, ABlastExplodesWithDebrisAndPickupsGlow) {
    SceneObject coin = world().create_object("Coin");
    coin.set_tag("coin");
    view_.build(world(), frame_);
    EXPECT_EQ(glowing(), 2);
    const size_t items = frame_.items.size();
    SceneObject blast = world().create_object("HandBlast");
    blast.add_component<ExploreBody>()->radius = 5.0f;
    view_.build(world(), frame_);
    EXPECT_GT(glowing(), 20);                 // flash, fireball, sparks
    EXPECT_GE(frame_.items.size(), items + 8);  // debris parts
    int smoke = 0;
    for (const Billboard& b : frame_.billboards) smoke += !b.additive;
    EXPECT_EQ(smoke, 0);  // the smoke rises after the fire
}

TEST_F(EffectsTest, ADropInThePlayersHealthFlashesTheScreenForAMoment) {
    MyGameManager::PlayerHealth = 800;
    view_.build(world(), frame_);
    EXPECT_EQ(frame_.hit_flash, 0.0f);
    MyGameManager::PlayerHealth = 700;
    view_.build(world(), frame_);
    EXPECT_GT(frame_.hit_flash, 0.9f);
    seconds(0.5f);
    view_.build(world(), frame_);
    EXPECT_EQ(frame_.hit_flash, 0.0f);
    MyGameManager::PlayerHealth = 1000;  // healed: no flash
    view_.build(world(), frame_);
    EXPECT_EQ(frame_.hit_flash, 0.0f);
}

}  // namespace
