/*
 * Follows fire requests from the game manager, the input buttons and the on-screen buttons through
 * HeroWeapon to the launchers, and checks the limited missile stock. The first group runs on a
 * tiny scene with a two-launcher robot and a one-launcher bike; the later tests play the shipped
 * level. The stock and its empty flag are static members of HeroWeapon, so they belong to no
 * single form and outlive the objects that use them.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/DamageRecord.h"
#include "platform/weapons/WeaponLauncher.h"
#include "player/HeroWeapon.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"
#include "support/WorldFixture.h"
#include "support/LevelFixture.h"
#include "ads/Data.h"
#include "enemies/DamageManager.h"
#include "ads/RewardedAdsController.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/ui/Button.h"

using namespace platform;

namespace {

class Weapons : public testing_support::WorldFixture {
protected:
    Weapons() {
        use_scene_dir({"Range"});
        write_template("Shot", R"({"name": "Shot", "components": [
            {"type": "Projectile", "fields": {"Speed": 50, "Lifetime": 2, "Damage": 25}}]})");
        // Child order matters: the tests reach Missiles as launcher 0 and Gun as launcher 1. The
        // bike has only launcher 0, so anything asked of a gun finds none there.
        write_scene("Range", R"({"objects": [
          {"name": "GameManager", "components": [{"type": "MyGameManager", "fields": {
             "RobotMissilefire": "Canvas/Missile", "UnlockMisileBtn": "Canvas/Unlock"}}]},
          {"name": "Canvas", "children": [{"name": "Missile"}, {"name": "Unlock", "active": false}]},
          {"name": "Robot", "tag": "Player", "components": [{"type": "HeroWeapon"}], "children": [
            {"name": "Missiles", "components": [{"type": "WeaponLauncher", "fields": {
               "ProjectileTemplate": "Shot", "FireInterval": 0.0, "InfinityAmmo": true}}]},
            {"name": "Gun", "components": [{"type": "WeaponLauncher", "fields": {
               "ProjectileTemplate": "Shot", "FireInterval": 0.25, "InfinityAmmo": true}}]}]},
          {"name": "Bike", "tag": "Player", "components": [{"type": "HeroWeapon"}], "children": [
            {"name": "Only", "components": [{"type": "WeaponLauncher", "fields": {
               "ProjectileTemplate": "Shot", "InfinityAmmo": true}}]}]}
        ]})");
        // The mode is stored before the load, so the manager already finds it when the scene
        // creates it.
        Preferences::Instance().GameMode(2);
        EXPECT_TRUE(scene_manager().load_now("Range"));
        // One frame runs before the pointers are taken and the tests begin to fire.
        frames(1);
        robot = world().find("Robot").get_component<HeroWeapon>();
        bike = world().find("Bike").get_component<HeroWeapon>();
        gm = MyGameManager::Instance.get();
    }
    // Uses at(), so a wrong launcher index throws instead of reading past the list.
    int64_t shots(HeroWeapon* w, int i) { return w->WeaponLists.at(i)->shots_fired(); }
    HeroWeapon* robot = nullptr;
    HeroWeapon* bike = nullptr;
    MyGameManager* gm = nullptr;
};

TEST_F(Weapons, TheTenthMissileEmptiesTheStockAndSwapsTheButton) {
    ASSERT_EQ(robot->WeaponLists.size(), 2u);
    EXPECT_EQ(robot->WeaponLists[0]->TargetTag, robot->TargetTag);  // handed down at creation
    // The stock starts at 10, so nine launches leave 1. The frame after each launch moves time on
    // before the next request.
    for (int i = 0; i < 9; ++i) {
        robot->LaunchRocket();
        frames(1);
    }
    EXPECT_EQ(HeroWeapon::racket_val, 1);
    EXPECT_FALSE(HeroWeapon::misile_empty);
    robot->LaunchRocket();
    EXPECT_EQ(HeroWeapon::racket_val, 0);
    EXPECT_TRUE(HeroWeapon::misile_empty);
    EXPECT_FALSE(world().find_path("Canvas/Missile").active_self());
    EXPECT_TRUE(world().find_path("Canvas/Unlock").active_self());
    EXPECT_EQ(shots(robot, 0), 10);
    frames(1);
    robot->LaunchRocket();  // the eleventh does nothing
    // The launcher itself has infinite ammunition, so it is the empty stock that blocks this shot.
    EXPECT_EQ(shots(robot, 0), 10);
    EXPECT_EQ(HeroWeapon::racket_val, 0);
}

TEST_F(Weapons, ARefillSetsThreeAndTheFlagStays) {
    // Sets the empty state directly instead of firing ten missiles to reach it.
    HeroWeapon::racket_val = 0;
    HeroWeapon::misile_empty = true;
    gm->ActiveMisileFire();
    EXPECT_EQ(HeroWeapon::racket_val, 3);
    // A refill brings back missiles and the button but does not clear the flag, so the flag alone
    // does not tell whether missiles are left.
    EXPECT_TRUE(HeroWeapon::misile_empty);
    EXPECT_TRUE(world().find_path("Canvas/Missile").active_self());
    HeroWeapon::racket_val = 2;
    gm->ActiveMisileFire();
    EXPECT_EQ(HeroWeapon::racket_val, 3);  // set, not added
}

TEST_F(Weapons, AFormWithOneLauncherIgnoresGunRequests) {
    bike->LaunchWeapon2();
    frames(1);
    EXPECT_EQ(shots(bike, 0), 0);
    // The same launcher does fire for this request, so the 0 above was a refusal and not a broken
    // launcher.
    bike->FlyLaunchWeapon();
    EXPECT_EQ(shots(bike, 0), 1);
}

TEST_F(Weapons, HoldingFireAsksEveryWeaponEachFrameAtTheLaunchersOwnRate) {
    gm->MakeBoolTrue();
    // About 50 frames each ask for a shot; the launcher's own interval turns most of them down.
    seconds(1.0f, 0.02f);
    gm->MakeBoolFalse();
    // The gun fires every 0.25 s whatever the asking rate; the bike has no gun.
    EXPECT_EQ(shots(robot, 1), 5);  // at 0, 0.25, 0.5, 0.75 and 1.0 s
    EXPECT_EQ(shots(bike, 0), 0);
    EXPECT_EQ(robot->CurrentWeapon, 1);
    EXPECT_FALSE(robot->WeaponLists[0]->Active);  // only the current launcher stays active
    EXPECT_TRUE(robot->WeaponLists[1]->Active);
}

TEST_F(Weapons, TankFireStopDoesNothingAndStartFiresOnce) {
    // The robot and the bike both carry a HeroWeapon, so the shared Instance is pointed at the one
    // whose shots are counted.
    HeroWeapon::Instance = robot;
    gm->TankFireStop();
    EXPECT_EQ(shots(robot, 1), 0);
    gm->TankFireStart();
    EXPECT_EQ(shots(robot, 1), 1);
}

// A stand-in damage receiver on a target, like the enemies' damage managers.
class HitCounter : public Behaviour {
public:
    float taken = 0.0f;
    SceneObject last_owner;
    void ApplyDamage(DamageRecord d) {
        taken += d.Damage;
        // Keeps only the latest owner, which is enough while a single shooter is at work.
        last_owner = d.Owner;
    }
    static void describe(Type<HitCounter>& t) { t.op("ApplyDamage", &HitCounter::ApplyDamage); }
};

}  // namespace

// Stands between two unnamed namespaces of the same source file, where HitCounter is still visible
// by its plain name.
MS_REGISTER_TYPE(HitCounter);

namespace {

using ShippedRobotGun = LevelFixture;

// The robot's gun, held on an enemy of the shipped level, delivers damage with real projectiles.
TEST_F(ShippedRobotGun, HoldingFire1OnAnEnemyDeliversDamage) {
    start_level(2, 1, 1);
    // The level opens with an intro, and play has to begin before the forms can be used.
    seconds(3.1f);
    SceneObject robot = find("PlayerRig/Robot1");
    ASSERT_TRUE(robot.active_in_hierarchy());
    SceneObject enemy = find("Levels/Level1/GroundEnemies/EnemyRobot1");
    ASSERT_TRUE(enemy.active_in_hierarchy());
    auto* hits = enemy.add_component<HitCounter>();
    // Keep the enemy alive through the burst: we count the hits, not the kill.
    if (auto* health = enemy.get_component<DamageManager>()) health->HP = 1000000;
    // Face the enemy from 15 units away.
    const Vec3 e = enemy.position();
    // With no rotation the robot looks along +z, so standing 15 units back on z puts the enemy
    // straight ahead.
    robot.set_position(e - Vec3(0, 0, 15));
    robot.set_rotation(quat_identity());
    world().service<Input>().set_button("Fire1", true);
    seconds(2.0f);
    world().service<Input>().set_button("Fire1", false);
    EXPECT_GT(hits->taken, 0.0f);
    // The damage names the robot itself as owner, not the child object that holds the gun.
    EXPECT_EQ(hits->last_owner, robot);
}

}  // namespace

namespace {

// On the shipped level: ten missiles from the robot's button, the unlock button, and a refill
// paid by a watched video.
TEST_F(ShippedRobotGun, MissileButtonsAndARefillByVideo) {
    start_level(2, 1, 1);
    seconds(3.1f);
    // The controller has to be in the world before the unlock button is pressed, as the reward is
    // paid through it.
    world().create_object("Rewards").add_component<RewardedAdsController>();
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(press_button(world(), "Canvas/TransGamePlay/Missile")) << i;
        // Without this wait the next press would fall within the cool-down and the stock would not
        // reach 0 in ten rounds.
        seconds(1.6f);  // the button's cool-down
    }
    EXPECT_EQ(HeroWeapon::racket_val, 0);
    EXPECT_FALSE(shown("Canvas/TransGamePlay/Missile"));
    ASSERT_TRUE(shown("Canvas/TransGamePlay/UnlockMissile"));
    AdSdkC& c = world().service<AdSdkC>();
    c.initialize("test-game", true);
    c.set_show_timing(0.0f, 0.1f);
    // Gives up after 60 frames without failing here; an ad that never gets ready shows up in the
    // checks that follow.
    for (int i = 0; i < 60 && !c.is_ready("rewardedVideo"); ++i) frames(1);
    EXPECT_TRUE(press_button(world(), "Canvas/TransGamePlay/UnlockMissile"));
    // Pressing the button only records which reward is due; the stock is checked after the wait
    // below.
    EXPECT_EQ(Data::value, reward_value(RewardCode::MissileRefill));
    seconds(0.5f);
    EXPECT_EQ(HeroWeapon::racket_val, 3);
    EXPECT_TRUE(HeroWeapon::misile_empty);
    EXPECT_TRUE(shown("Canvas/TransGamePlay/Missile"));
    // The label must follow the refilled stock, not just the button's visibility.
    EXPECT_EQ(text_of("Canvas/TransGamePlay/MissileCount"), "3");
}

}  // namespace

namespace {

TEST_F(ShippedRobotGun, FormulaPowersPlaceTheirEffectAtTheNose) {
    MyGameManager& gm = start_level(3, 1, 1);
    seconds(3.1f);
    gm.FormulaPower();
    seconds(0.5f);  // the power's clip raises its effect event at 0.4 s
    SceneObject nose = find("PowerCars/FormulaCar/Body/Nose");
    // Checked 0.1 s after the effect event, while the copy hangs under the nose as its only child.
    ASSERT_EQ(nose.child_count(), 1);
    EXPECT_EQ(nose.child(0).name(), "PowerBall");
    // By now 2.5 s have passed since the power began; the copy appeared at 0.4 s and so ended at
    // about 2.4 s.
    seconds(2.0f);  // the copy is gone after 2 s
    EXPECT_EQ(nose.child_count(), 0);
}

}  // namespace
