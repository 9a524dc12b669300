/*
 * Drives DamageManager through its three damage calls and checks what a hit does to hit points,
 * score, level health and the object itself. Each test starts a level, builds bare tagged objects
 * with make(), sets the role flags by hand, applies damage and reads the results back. Score and
 * PlayerHealth live outside the component, so their values carry on from one object to the next
 * within a test.
 */
#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "enemies/DamageManager.h"

using namespace platform;

namespace {

class Damage : public LevelFixture {
protected:
    // MyParent is set to the object itself, so hiding the parent on a kill hides the very object
    // the test holds.
    DamageManager* make(const char* tag, int hp) {
        SceneObject o = world().create_object(tag);
        o.set_tag(tag);
        auto* d = o.add_component<DamageManager>();
        d->HP = hp;
        d->MyParent = o;
        return d;
    }
};

TEST_F(Damage, ExactlyZeroHitPointsStillTakesAHitBelowZeroNone) {
    start_level(2, 1, 1);
    // Zero is the boundary: 0 - 10 gives -10, and the second hit finds HP below zero and leaves it
    // at -10.
    auto* d = make("Target", 0);
    d->ApplyDamage({10.0f, {}});
    EXPECT_EQ(d->HP, -10);
    d->ApplyDamage({10.0f, {}});
    EXPECT_EQ(d->HP, -10);
}

TEST_F(Damage, AnEnemyKillPaysTwoHundredFiftyAndTheEnemyGoes) {
    start_level(2, 1, 1);
    auto* d = make("RoboEnemy", 100);
    d->isenemyhelth = true;
    SceneObject shooter = world().create_object("Shooter");
    // The handle is taken before the kill, because d points into a component that goes away with
    // the object.
    SceneObject enemy = d->object();
    // 100 - 60 leaves 40, so nothing is paid yet; the second hit brings it to -20 and pays 250.
    d->ApplyDamage({60.0f, shooter});
    EXPECT_EQ(Preferences::Instance().Score(), 0);
    d->ApplyDamage({60.0f, shooter});
    EXPECT_EQ(Preferences::Instance().Score(), 250);
    EXPECT_EQ(text_of("Canvas/GamePlayPanel/PointsPopup"), "+250");
    EXPECT_FALSE(enemy.active_self());  // MyParent hidden at once
    frames(1);
    EXPECT_FALSE(enemy);  // destroyed at the end of the frame
}

TEST_F(Damage, PlayerFormsLowerTheirHitPointsAndTheLevelsHealth) {
    start_level(2, 1, 1);
    for (const char* tag : {"Player", "FlyCar"}) {
        auto* d = make(tag, 500);
        d->isPlayerhelth = true;
        const int before = MyGameManager::PlayerHealth;
        d->ApplyDamage({40.0f, {}});
        EXPECT_EQ(d->HP, 460) << tag;
        EXPECT_EQ(MyGameManager::PlayerHealth, before - 40) << tag;
    }
    auto* other = make("Untagged", 500);
    const int before = MyGameManager::PlayerHealth;
    other->ApplyDamage({40.0f, {}});
    EXPECT_EQ(MyGameManager::PlayerHealth, before);
}

TEST_F(Damage, ACarPaysButIsNotRemovedBlastsPayWhateverTheFlags) {
    start_level(2, 1, 1);
    auto* car = make("Vehicle", 50);
    car->isenemycar = true;
    car->ApplyDamage({80.0f, {}});
    EXPECT_EQ(Preferences::Instance().Score(), 250);
    frames(1);
    EXPECT_TRUE(car->object());  // only hidden: a car is not run through Dead()
    auto* crate = make("Untagged", 10);
    // 10 - 15 is a kill, and the score rises from 250 to 500 although no role flag is set.
    crate->ApplyDamage3(15);
    EXPECT_EQ(Preferences::Instance().Score(), 500);
    auto* quiet = make("RoboEnemy", 10);
    quiet->isenemyhelth = true;
    quiet->ApplyDamage2(15);  // no kill report on this path
    EXPECT_EQ(Preferences::Instance().Score(), 500);
    EXPECT_FALSE(quiet->object().active_self());
}

}  // namespace
