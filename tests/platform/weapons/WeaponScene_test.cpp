/*
 * Feeds launchers and projectile templates to the scene loader as JSON and checks what loads, what
 * is refused and what is corrected. A scene or template has to be written before it is loaded or
 * checked, and objects are looked up by path only after a successful load. Tests that fire go
 * through fire_and_settle, which runs frames until nothing is in flight, so the hits on a
 * DamageProbe can be read straight afterwards.
 */
#include <gtest/gtest.h>

#include "WeaponsKit.h"

using namespace platform;
using weapons_test::DamageProbe;
using weapons_test::WeaponsFixture;

namespace {

using WeaponScene = WeaponsFixture;

TEST_F(WeaponScene, ASceneFileSpellsALauncherAndItsTargets) {
    // Robo carries the second of the two target tags, so a hit shows that the list is honoured
    // beyond its first entry.
    write_scene("Range", R"({"objects": [
      {"name": "Turret", "tag": "Player", "position": [0, 0, 0], "children": [
        {"name": "Gun", "components": [{"type": "WeaponLauncher", "fields": {
          "TargetTag": ["Enemy", "RoboEnemy"], "Active": true, "ProjectileTemplate": "Shot",
          "FireInterval": 0.2, "AmmoMax": 4, "InfinityAmmo": false, "ReloadTime": 1.5,
          "Icon": "gun_icon", "Muzzle": "Turret/Gun/Tip", "Spread": 0, "ProjectileSpeed": 100}}],
         "children": [{"name": "Tip", "position": [0, 0, 1]}]}]},
      {"name": "Robo", "tag": "RoboEnemy", "position": [0, 0, 20],
       "components": [{"type": "BoxCollider"}, {"type": "DamageProbe"}]}]})");
    ASSERT_TRUE(scene_manager().load_now("Range"));
    auto* g = world().find("Turret/Gun").get_component<WeaponLauncher>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->TargetTag, (std::vector<std::string>{"Enemy", "RoboEnemy"}));
    // The scene text sets AmmoMax but not Ammo, so the 4 rounds must have been filled in from
    // AmmoMax when the launcher was created.
    EXPECT_EQ(g->Ammo, 4);
    EXPECT_EQ(g->Icon, "gun_icon");
    fire_and_settle(*g);
    auto* robo = world().find("Robo").get_component<DamageProbe>();
    ASSERT_EQ(robo->hits.size(), 1u);
    // The damage is credited to the root that carries the launcher, not to the Gun child that
    // fired.
    EXPECT_EQ(robo->hits[0].Owner, world().find("Turret"));
}

TEST_F(WeaponScene, AMissingProjectileTemplateIsALoadError) {
    write_scene("Range", R"({"objects": [{"name": "Gun", "components": [
        {"type": "WeaponLauncher", "fields": {"ProjectileTemplate": "Shott"}}]}]})");
    // The fixture writes "Shot", so the one extra letter in "Shott" is enough to fail the whole
    // load.
    EXPECT_FALSE(scene_manager().load_now("Range"));
    ASSERT_FALSE(scene_manager().last_errors().empty());
    const std::string e = scene_manager().last_errors()[0].to_string();
    EXPECT_NE(e.find("Gun"), std::string::npos) << e;
    EXPECT_NE(e.find("ProjectileTemplate"), std::string::npos) << e;

    write_template("Dud", R"({"name": "Dud", "components": [
        {"type": "Projectile", "fields": {"ImpactEffect": "Nowhere"}}]})");
    // A template can be checked without being spawned, and a broken reference to another template
    // counts as a problem.
    EXPECT_FALSE(scene_manager().check_template("Dud").empty());
}

TEST_F(WeaponScene, BadNumbersAreClampedWithAWarning) {
    // The bad values go in while the object is still inactive, so they are already there when the
    // launcher is created and clamps them.
    WeaponLauncher* g = gun(Vec3(0.0f), [](WeaponLauncher& l) {
        l.FireInterval = -1.0f;
        l.AmmoMax = 0;
        l.Spread = 400.0f;
    });
    EXPECT_EQ(g->FireInterval, 0.1f);
    EXPECT_EQ(g->AmmoMax, 1);
    EXPECT_EQ(g->Spread, 0.0f);
    // One warning per corrected field; an unrelated warning in the same test would also break this
    // count.
    EXPECT_EQ(log_.count(LogLevel::Warning), 3);
    EXPECT_TRUE(g->Shoot()) << "and it still fires";
}

TEST_F(WeaponScene, TheShippedProjectileTemplatesLoadAndFly) {
    scene_manager().set_scenes_dir(std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes");
    for (const char* name : {"Bullet", "Missile"}) {
        EXPECT_TRUE(scene_manager().check_template(name).empty()) << name;
        DamageProbe* enemy = target("Enemy", Vec3(0.0f, 0.0f, 15.0f), "Enemy", Vec3(2.0f));
        WeaponLauncher* g = gun(Vec3(0.0f), {}, name);
        // 400 frames of 0.02 s allow 8 s of flight instead of the default 4 s.
        fire_and_settle(*g, 400);
        EXPECT_EQ(enemy->hits.size(), 1u) << name;
        // Both rounds build at the same positions, so the first target and gun must be gone before
        // the second template is tried.
        world().destroy(enemy->object());
        world().destroy(g->object());
        steps(1);
    }
}

}  // namespace
