/*
 * Checks what the collectors EffectScript and EffectScript1 do when they touch objects tagged
 * health, coin or gunpick. PickupBench sets up a collector in a running level; a test places a
 * pickup, moves the collector onto it and steps two frames for the touch to register. Feedback
 * such as the pop-up, sound and spinning guns is checked at once, the score only after its delay.
 * Score and PlayerHealth belong to the level and not to the bench, so tests set or read them
 * before a pickup. The last test uses the shipped levels and the robot itself.
 */
#include "progress/EffectScript.h"

#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "PickupBench.h"
#include "platform/audio/Sound.h"
#include "progress/ActiveSelf.h"

using namespace platform;

namespace {

const Vec3 kHome{300, 1, 300};  // far from the level's own things
constexpr float kDt = 0.02f;

// Starts level 1 in mode 2 and waits until it is in play, so the canvas and the score that the
// collectors use are there.
class Collector : public LevelFixture {
protected:
    void SetUp() override {
        start_level(2, 1, 1);
        seconds(3.1f);  // in play
    }
    // Gives a collector of the first variant, already shown. Its fields are filled before show()
    // because showing applies the first gun and bullet looks from them; it also sets the score to
    // zero, so a test reads its starting score after this call.
    PickupBench<EffectScript> bench() {
        PickupBench<EffectScript> b(world(), kHome, 2);
        b.collector->isfind = true;
        b.collector->MatBullet = world().create_object("BulletMaterial").add_component<Material>();
        // Same length as bullettext, because one random index picks from both.
        b.collector->mycolor = {Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1), Vec4(0, 0, 1, 1), Vec4(1, 1, 0, 1)};
        b.collector->bullettext = {"b0", "b1", "b2", "b3"};
        b.show();
        frames(1, kDt);
        return b;
    }
    int score() { return Preferences::Instance().Score(); }
};

TEST_F(Collector, HealthPackHealsBelowFullAndPaysItsPointsEitherWay) {
    struct Case {
        // A pack adds 100 to any health below 1000, without a cap, so 999 becomes 1099. From 1000
        // upwards the health is left as it is.
        int before, after;
    };
    PickupBench<EffectScript> b = bench();
    int x = 0;
    for (const Case c : {Case{950, 1050}, Case{999, 1099}, Case{1000, 1000}, Case{1040, 1040}}) {
        MyGameManager::PlayerHealth = c.before;
        const int paid = score();
        // Each case has a spot of its own, at x offsets 20, 30, 40 and 50, so the collector leaves
        // one place before it touches the next pack.
        const Vec3 at = kHome + Vec3(20.0f + 10.0f * x++, 0, 0);
        SceneObject pack = b.pickup("health", at);
        b.go_to(at);
        frames(2, kDt);
        EXPECT_FALSE(pack.active_self());
        EXPECT_EQ(MyGameManager::PlayerHealth, c.after) << c.before;
        EXPECT_TRUE(shown("Canvas/GamePlayPanel/HealthIcon"));
        EXPECT_EQ(text_of("Canvas/GamePlayPanel/PointsPopup"), "+100");
        EXPECT_EQ(score(), paid);  // paid 1.5 s later
        // Runs past the 1.5 s delay. It also keeps the cases apart, since a pickup taken while a
        // score call is pending adds nothing.
        seconds(1.6f, kDt);
        EXPECT_EQ(score(), paid + 100) << c.before;
    }
}

TEST_F(Collector, ACoinTakenWhileAScoreCallIsPendingAddsNothingMore) {
    PickupBench<EffectScript> b = bench();
    const int before = score();
    SceneObject first = b.pickup("coin", kHome + Vec3(20, 0, 0));
    SceneObject second = b.pickup("coin", kHome + Vec3(30, 0, 0));
    b.go_to(first.position());
    frames(2, kDt);
    seconds(0.5f, kDt);
    // About half a second after the first coin, so its score call is still waiting. The second
    // coin disappears but its 100 points are not added.
    b.go_to(second.position());
    frames(2, kDt);
    EXPECT_FALSE(first.active_self() || second.active_self());
    // Long enough for a second delayed call to have run too, so an extra 100 would show up here.
    seconds(3.0f, kDt);
    EXPECT_EQ(score(), before + 100);
    EXPECT_FALSE(b.collector->is_invoking("CallScoreUpdate"));
}

TEST_F(Collector, FirstVariantShownMidLevelPutsTheScoreBackToZero) {
    // 750 stays below the 1500 points that win level 1, so the level is still in play when the
    // collector appears.
    MyGameManager::Instance->LevelPoint(750);
    ASSERT_EQ(score(), 750);
    PickupBench<EffectScript> b = bench();
    EXPECT_EQ(score(), 0);
    // It took the level's pop-up, heart and sound.
    EXPECT_EQ(b.collector->CoinGetText, find("Canvas/GamePlayPanel/PointsPopup"));
    EXPECT_EQ(b.collector->Heart, find("Canvas/GamePlayPanel/HealthIcon"));
    EXPECT_EQ(b.collector->GunPick.name, "gun_pickup");
}

TEST_F(Collector, ASecondWeaponPickupEndsItsSpinWithTheFirsts) {
    PickupBench<EffectScript> b = bench();
    // Turns the rest poses by 30 degrees, so that a gun put back to its rest can be told from one
    // that merely stopped.
    for (SceneObject r : b.rests) r.set_rotation(quat_from_euler_deg({0, 30, 0}));
    SceneObject one = b.pickup("gunpick", kHome + Vec3(20, 0, 0));
    SceneObject two = b.pickup("gunpick", kHome + Vec3(30, 0, 0));
    b.go_to(one.position());
    frames(2, kDt);
    // Read two frames after the move, so it trails the touch slightly; the margins of 0.1 s around
    // the 2 s mark absorb that.
    const double first = world().clock().time();
    EXPECT_TRUE(b.guns[0].get_component<coinrotate>()->enabled());
    EXPECT_TRUE(b.collector->GunParti[1]->is_playing());
    EXPECT_EQ(world().service<Sound>().log().back().clip, "gun_pickup");
    seconds(1.0f, kDt);
    b.go_to(two.position());
    frames(2, kDt);
    while (world().clock().time() < first + 1.9) frames(1, kDt);
    // The second gun was picked up about 1 s after the first. A spin timed on its own would last
    // until about 3 s, but both guns stop at the first one's 2 s.
    EXPECT_TRUE(b.guns[1].get_component<coinrotate>()->enabled());
    while (world().clock().time() < first + 2.1) frames(1, kDt);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(b.guns[i].get_component<coinrotate>()->enabled());
        // A dot product of 1 between unit quaternions means the same orientation, here the gun's
        // rest pose.
        EXPECT_NEAR(glm::dot(b.guns[i].rotation(), b.rests[i].rotation()), 1.0f, 1e-5f);
    }
    EXPECT_EQ(b.collector->running_sequences("GunRotateoff"), 0);
    // The looks: one of the first three gun textures, the bullets' tint and texture paired.
    const std::string gun = b.gun_material->get_texture("_MainTex");
    EXPECT_TRUE(gun == "gun0" || gun == "gun1" || gun == "gun2") << gun;
    // The same index has to explain both the tint and the texture, which shows they were picked as
    // a pair.
    const int c = b.collector->rannnddd;
    ASSERT_TRUE(c >= 0 && c < 4);
    EXPECT_EQ(b.collector->MatBullet->get_color("_TintColor"), b.collector->mycolor[c]);
    EXPECT_EQ(b.collector->MatBullet->get_texture("_MainTex"), b.collector->bullettext[c]);
}

TEST_F(Collector, ShowingTheCollectorPutsTheFirstLooksOn) {
    PickupBench<EffectScript> b = bench();
    EXPECT_EQ(b.gun_material->get_texture("_MainTex"), "gun0");
    EXPECT_EQ(b.collector->MatBullet->get_color("_TintColor"), b.collector->mycolor[0]);
    EXPECT_EQ(b.collector->MatBullet->get_texture("_MainTex"), "b0");
}

TEST_F(Collector, SecondVariantOnlyShowsTheFeedback) {
    // Built without bench(), since the collector type differs and the score has to be set before
    // show() to prove that it is kept.
    PickupBench<EffectScript1> b(world(), kHome, 4);
    b.collector->isfind = true;
    MyGameManager::Instance->LevelPoint(250);
    b.show();
    frames(1, kDt);
    EXPECT_EQ(score(), 250);  // not reset
    MyGameManager::PlayerHealth = 900;
    SceneObject coin = b.pickup("coin", kHome + Vec3(20, 0, 0));
    b.go_to(coin.position());
    frames(2, kDt);
    EXPECT_FALSE(coin.active_self());
    // The amount is drawn from 10 to 19 and only displayed; it never reaches the score.
    EXPECT_EQ(text_of("Canvas/GamePlayPanel/PointsPopup"), "+" + std::to_string(b.collector->rand));
    EXPECT_GE(b.collector->rand, 10);
    EXPECT_LE(b.collector->rand, 19);
    SceneObject pack = b.pickup("health", kHome + Vec3(30, 0, 0));
    b.go_to(pack.position());
    frames(2, kDt);
    EXPECT_FALSE(pack.active_self());
    SceneObject gun = b.pickup("gunpick", kHome + Vec3(40, 0, 0));
    b.go_to(gun.position());
    frames(2, kDt);
    // One weapon pickup sets each gun of the bench spinning, and here the spin is over within 1.1
    // s instead of 2 s.
    for (SceneObject g : b.guns) EXPECT_TRUE(g.get_component<coinrotate>()->enabled());
    seconds(1.1f, kDt);
    for (SceneObject g : b.guns) EXPECT_FALSE(g.get_component<coinrotate>()->enabled());
    // Together with the waits above this outlasts the 1.5 s after which the first variant pays, so
    // a late payment would be noticed.
    seconds(2.0f, kDt);
    EXPECT_EQ(score(), 250);
    EXPECT_EQ(MyGameManager::PlayerHealth, 900);
}


TEST_F(Collector, EveryShippedLevelHasPickupsThatTheRobotTakesAndGetsBack) {
    for (int n = 1; n <= 10; ++n) {
        const std::string group = "Levels/Level" + std::to_string(n) + "/Pickups";
        auto* respawner = find(group.c_str()).get_component<ActiveSelf>();
        ASSERT_NE(respawner, nullptr) << group;
        int coins = 0, packs = 0, guns = 0;
        // compare_tag gives a bool that adds as 0 or 1, so each sum counts the children with that
        // tag.
        for (SceneObject p : respawner->childs) {
            coins += p.compare_tag("coin");
            packs += p.compare_tag("health");
            guns += p.compare_tag("gunpick");
        }
        EXPECT_GT(coins, 0);
        EXPECT_GT(packs, 0);
        EXPECT_GT(guns, 0);
    }
    // Level 1 is in play: the robot on screen walks onto a coin.
    SceneObject robot = MyGameManager::Instance->TrasformerPlayers[0];
    ASSERT_TRUE(robot.get_component<EffectScript>());
    SceneObject coin = find("Levels/Level1/Pickups/Coin1");
    const int before = score();
    // The coin sits 1 above the robot's origin when the robot stands on it.
    robot.set_position(coin.position() - Vec3(0, 1, 0));
    frames(3, kDt);
    EXPECT_FALSE(coin.active_self());
    seconds(1.6f, kDt);
    EXPECT_EQ(score(), before + 100);
    // Steps 10 away so that the coin, once back, is not taken again at once.
    robot.set_position(coin.position() + Vec3(0, 0, 10));
    seconds(1.6f, kDt);
    EXPECT_TRUE(coin.active_self());
}

}  // namespace
