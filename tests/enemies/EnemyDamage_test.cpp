/*
 * Fires enemy shots down the z axis at tagged boxes and checks whom they hurt, when they end and
 * how they return to the pool. A test sets up a shooter with a gun, calls fire(), lets at least
 * one step pass where it needs the shot's owner or start time, and then runs settle() until the
 * flight is over. Hits show up both in the target's DamageManager and in
 * MyGameManager::PlayerHealth, which starts from 1000. The later tests cover the freeze of the
 * flying car, shots that report hits along a line, and a killed enemy going back to its pool.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/EnemyArena.h"
#include "platform/weapons/PooledObject.h"
#include "player/CarController.h"
#include "progress/MyGameManager.h"

using namespace platform;
using enemies_test::ContactProbe;
using enemies_test::EnemyArena;

namespace {

using EnemyShots = EnemyArena;

TEST_F(EnemyShots, OwnTagParticlesAndTheShooterAreFlownThroughThePlayerIsHit) {
    // The gun sits inside its shooter's body, and the shot's own tag and a particle stand in
    // the line of fire before the player.
    SceneObject shooter = box("Shooter", "RoboEnemy", Vec3(0.0f), true, Vec3(2.0f));
    DamageManager* shooter_hp = health(shooter, 100);
    // The probes count contacts apart from damage, so the test can tell a shot that touched an
    // object and did no harm from one that never met it.
    auto* shooter_contacts = shooter.add_component<ContactProbe>();
    DamageManager* same_tag = health(box("OtherShot", "EnemyBullet", Vec3(0, 0, 3)), 100);
    DamageManager* particle = health(box("Smoke", "Particle", Vec3(0, 0, 5)), 100);
    auto* same_tag_contacts = same_tag->object().add_component<ContactProbe>();
    auto* particle_contacts = particle->object().add_component<ContactProbe>();
    DamageManager* player = health(box("Robot", "Player", Vec3(0, 0, 8)), 100, true);
    WeaponLauncher* g = gun(shooter);

    EnemyDamage* shot = fire(*g);
    ASSERT_TRUE(shot);
    // The owner and the ignored collision pair are checked after one step, since fire() alone is
    // not expected to have set them.
    steps(1);
    EXPECT_EQ(shot->Owner, shooter) << "the launcher's shooter, as the scene left it empty";
    EXPECT_TRUE(physics().is_ignoring_collision(shot->get_component<Collider>(),
                                                shooter.get_component<Collider>()));
    ASSERT_TRUE(settle());

    EXPECT_EQ(player->HP, 70);
    EXPECT_EQ(MyGameManager::PlayerHealth, 1000 - 30);
    EXPECT_EQ(player->LatestHit, shooter);
    EXPECT_EQ(same_tag->HP, 100);
    EXPECT_EQ(particle->HP, 100);
    EXPECT_EQ(same_tag_contacts->enters, 1) << "the shot touched it and flew on";
    EXPECT_EQ(particle_contacts->enters, 1) << "the shot touched it and flew on";
    EXPECT_EQ(shooter_hp->HP, 100);
    EXPECT_EQ(shooter_contacts->enters, 0) << "the shooter's collisions are ignored by physics";
    EXPECT_LT(glm::length(shooter.get_component<Rigidbody>()->velocity()), 1e-4f)
        << "and the shot did not push it";
    EXPECT_EQ(pool().waiting("EnemyShot"), 1u) << "the ended shot went back to its pool";
    const auto marks = world().find_all<PooledObject>();
    int sparks = 0;
    for (PooledObject* m : marks)
        if (m->template_name() == "Spark") {
            ++sparks;
            // The player's centre is at z 8, so 7.5 lies just in front of it on the shooter's
            // side.
            EXPECT_NEAR(m->object().position().z, 7.5f, 0.3f) << "where the shot ended";
        }
    EXPECT_EQ(sparks, 1);
    EXPECT_EQ(log_.count(LogLevel::Warning), 0) << "a well-made enemy shot draws no warning";
    // At 0.02 s a step, 249 steps are 4.98 s, just short of the effect's 5 s; three more make 5.04
    // s and must have returned it.
    steps(249);
    EXPECT_EQ(pool().waiting("Spark"), 0u);
    steps(3);
    EXPECT_EQ(pool().waiting("Spark"), 1u) << "the impact effect is taken away after 5 s";
}

TEST_F(EnemyShots, AnExplosiveShotHurtsOnlyThePlayersSideWithinTheRadiusOnceEach) {
    SceneObject shooter = box("Shooter", "RoboEnemy", Vec3(0.0f), false, Vec3(2.0f));
    // The wall stands in the line of fire to set off the blast. It is untagged, so it also shows
    // that the object struck is judged by the same side rule as the others.
    DamageManager* wall = health(box("Wall", "Untagged", Vec3(0, 0, 5), false, Vec3(6, 6, 1)), 100);
    // Impact near (0, 0, 4.3): 15, 18 and 19.5 units away are inside the default 20, 25 is not.
    SceneObject two = box("Robot", "Player", Vec3(15, 0, 4.5f));
    // The blast finds colliders, not forms, so without a check for repeats this object would lose
    // 60 instead of 30.
    two.add_component<SphereCollider>()->radius = 0.8f;  // a second collider of the same form
    DamageManager* robot = health(two, 100, true);
    DamageManager* car = health(box("FlyingCar", "FlyCar", Vec3(0, 18, 4.5f)), 100, true);
    DamageManager* edge = health(box("Lion", "Player", Vec3(0, -19.5f, 4.3f)), 100, true);
    DamageManager* far = health(box("Far", "Player", Vec3(25, 0, 4.5f)), 100, true);
    DamageManager* enemy = health(box("Ally", "RoboEnemy", Vec3(3, 0, 3)), 100);
    WeaponLauncher* g = gun(shooter);
    EnemyDamage* shot = fire(*g);
    ASSERT_TRUE(shot);
    // The flag is set on the fired copy before its first step, so the whole flight is made as an
    // explosive shot.
    shot->Explosive = true;
    EXPECT_EQ(shot->ExplosionRadius, 20.0f);
    ASSERT_TRUE(settle());

    EXPECT_EQ(wall->HP, 100) << "what it touched first takes nothing itself";
    EXPECT_EQ(robot->HP, 70) << "once, though two of its colliders are in range";
    EXPECT_EQ(car->HP, 70);
    EXPECT_EQ(edge->HP, 70);
    EXPECT_EQ(far->HP, 100);
    EXPECT_EQ(enemy->HP, 100);
    // Robot, car and edge lose 30 each, so the level's health falls by 90 to 910; a repeated hit
    // on the robot would show here as well.
    EXPECT_EQ(MyGameManager::PlayerHealth, 1000 - 3 * 30);
}

TEST_F(EnemyShots, TheLifetimeEndsTheShotAndRestartsWithEveryFiringFromThePool) {
    struct Case {
        const char* time_active;
        const char* random;
    };
    // The cases are a fixed time, a time drawn anew for each firing, and zero, which means no
    // limit.
    const Case cases[] = {{"0.6", "false"}, {"2", "true"}, {"0", "false"}};
    for (const Case& c : cases) {
        // Each case needs a template name of its own; a shared name would let the pool hand out
        // copies made with another case's fields.
        const std::string name = std::string("Shot_") + c.time_active + "_" + c.random;
        // The Projectile part gets no damage, no targets and a zero lifetime, so it just moves the
        // shot and leaves the ending to EnemyDamage.
        write_template(name, R"({"name": "Shot", "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.2}},
            {"type": "Rigidbody", "fields": {"use_gravity": false}},
            {"type": "Projectile", "fields": {"Speed": 10, "Lifetime": 0, "Damage": 0,
              "PassThrough": true, "TargetTag": []}},
            {"type": "EnemyDamage", "fields": {"Damage": 30, "TimeActive": )" +
                                 std::string(c.time_active) + R"(, "RandomTimeActive": )" +
                                 c.random + "}}]}");
        const float time_active = std::stof(c.time_active);
        const bool random = std::string(c.random) == "true";
        SceneObject shooter = box("Shooter", "RoboEnemy", Vec3(0.0f));
        WeaponLauncher* g = gun(shooter, name);
        const int64_t misses = pool().misses();
        std::set<float> drawn;
        for (int use = 0; use < 8; ++use) {
            EnemyDamage* shot = fire(*g);
            ASSERT_TRUE(shot);
            steps(1);
            const double fired = now();
            // The start time has to be set again on reuse. A value left from the last flight would
            // make the next shot end too early.
            EXPECT_NEAR(shot->timetemp, fired, 1e-4) << name << " use " << use;
            if (time_active <= 0.0f) {
                // 500 steps are 10 s, far beyond the other cases. Nothing else would end this
                // shot, so it is ended by hand before the case closes.
                steps(500);
                EXPECT_EQ(flying().size(), 1u) << "no time limit";
                shot->EndShot();
                break;
            }
            // With the random option TimeActive holds the drawn value, here between 1 and 2 s. The
            // same bounds are checked at each reuse, so a draw based on the previous draw instead
            // of the template's time could fall below 1 and fail.
            const float life = shot->TimeActive;
            if (random) {
                EXPECT_GE(life, 0.5f * time_active) << name << " use " << use;
                EXPECT_LE(life, time_active) << name << " use " << use;
                drawn.insert(life);
            } else {
                EXPECT_EQ(life, time_active);
            }
            ASSERT_TRUE(settle());
            // Ends in the first frame at or past its time (0.02 s frames).
            EXPECT_GE(now() - fired, life - 1e-3) << name << " use " << use;
            // For a life of 0.6 s the shot must end between 0.599 and 0.621 s after its first
            // step, which allows one frame of delay.
            EXPECT_LT(now() - fired, life + kDt + 1e-3) << name << " use " << use;
        }
        if (random) {
            // Eight firings must give at least five different values; a single draw kept with the
            // pooled copy would give one.
            EXPECT_GT(drawn.size(), 4u) << "a new draw each firing";
        }
        // The first firing finds the pool empty and counts as a miss; the later ones must find the
        // returned copy.
        EXPECT_EQ(pool().misses() - misses, 1) << name << ": one copy, reused for every firing";
        // The next case puts its shooter at the same place, so this one has to be gone first.
        world().destroy(shooter);
        steps(1);
    }
}

TEST_F(EnemyShots, APooledShotNamesWhoeverFiredItThisTime) {
    SceneObject first = box("First", "RoboEnemy", Vec3(0.0f), true);
    SceneObject second = box("Second", "RoboEnemy", Vec3(5, 0, 0), true);
    WeaponLauncher* a = gun(first);
    WeaponLauncher* b = gun(second);
    EnemyDamage* shot = fire(*a);
    // There is nothing to hit here, so a short life sends the shot back to the pool.
    shot->TimeActive = 0.1f;
    steps(1);
    EXPECT_EQ(shot->Owner, first);
    ASSERT_TRUE(settle());
    EnemyDamage* again = fire(*b);
    // The owner check below means something only if this is the same copy, which still could carry
    // the first shooter.
    ASSERT_EQ(again, shot) << "the same copy from the pool";
    steps(1);
    EXPECT_EQ(again->Owner, second);
    EXPECT_TRUE(physics().is_ignoring_collision(again->get_component<Collider>(),
                                                second.get_component<Collider>()));
}

TEST_F(EnemyShots, AHitOnTheFlyingCarFreezesItForHalfASecondWhenItHasAController) {
    for (bool controller : {true, false}) {
        SceneObject shooter = box("Shooter", "RoboEnemy", Vec3(0.0f), true);
        SceneObject car = box("FlyingCar", "FlyCar", Vec3(0, 0, 4), true);
        if (controller) car.add_component<CarController>();
        DamageManager* hp = health(car, 500, true);
        auto* body = car.get_component<Rigidbody>();
        WeaponLauncher* g = gun(shooter);
        steps(1);
        // The second pass has no controller and expects Instance to be empty, so the first car
        // must have withdrawn it when it was destroyed.
        ASSERT_EQ(static_cast<bool>(CarController::Instance), controller)
            << "the controller publishes itself on its first frame";
        ASSERT_TRUE(fire(*g));
        ASSERT_TRUE(settle());
        const double hit = now();
        // The damage is the same in both passes, 500 - 30 = 470; the freeze alone depends on the
        // controller.
        EXPECT_EQ(hp->HP, 470) << "controller " << controller;
        EXPECT_EQ(body->is_kinematic, controller);
        while (now() < hit + 0.45) steps(1);
        EXPECT_EQ(body->is_kinematic, controller);
        while (now() < hit + 0.55) steps(1);
        EXPECT_FALSE(body->is_kinematic) << "free again after 0.5 s";
        world().destroy(shooter);
        world().destroy(car);
        steps(1);
    }
}

TEST_F(EnemyShots, AFreezeLastsHalfASecondFromTheLatestHitAndEndsWhenTheCarIsHidden) {
    SceneObject car = box("FlyingCar", "FlyCar", Vec3(0.0f), true);
    auto* controller = car.add_component<CarController>();
    auto* body = car.get_component<Rigidbody>();
    steps(1);
    controller->Rigbdy();
    while (now() < 0.3) steps(1);
    // The first freeze began at about 0.02 s and would run out near 0.52 s. The check at about
    // 0.75 s therefore passes only if the second call restarted the time.
    controller->Rigbdy();  // a second hit 0.3 s into the first freeze
    const double second = now();
    while (now() < second + 0.45) steps(1);
    EXPECT_TRUE(body->is_kinematic) << "held 0.5 s from the second hit, not the first";
    while (now() < second + 0.55) steps(1);
    EXPECT_FALSE(body->is_kinematic);

    controller->Rigbdy();
    steps(5);
    // Five steps are 0.1 s into the freeze, and no step runs between hiding and showing, so the
    // release must come from the switch itself and not from the timer.
    car.set_active(false);  // the form switch hides the car mid-freeze
    car.set_active(true);
    EXPECT_FALSE(body->is_kinematic) << "it does not come back frozen in the air";
}

TEST_F(EnemyShots, AGunThatHandsItsShotsTargetsIsNamedInTheLog) {
    // The kit's Projectile would damage and stop at a "Player" itself, before EnemyDamage.
    SceneObject shooter = box("Shooter", "RoboEnemy", Vec3(0.0f));
    WeaponLauncher* g = gun(shooter);
    // This template's Projectile does not report its hits, so targets given by the gun are a wrong
    // setup; the log must name the shot and the field to empty.
    g->TargetTag = {"Player"};
    ASSERT_TRUE(fire(*g));
    steps(1);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "EnemyDamage on 'EnemyShot'"));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "empty TargetTag"));
}

}  // namespace

namespace {

TEST_F(EnemyShots, AShotWhoseLineReportsItsHitsJudgesThemTheSameWay) {
    // As the level's guns fire: the launcher hands the player's tags to the shot, the kit moves
    // it along a swept line and leaves each hit to EnemyDamage.
    write_template("LineShot", R"({"name": "LineShot", "tag": "EnemyBullet", "components": [
        {"type": "Projectile", "fields": {"Speed": 40, "Lifetime": 0, "ReportHits": true}},
        {"type": "EnemyDamage", "fields": {"Damage": 30, "TimeActive": 10}}]})");
    SceneObject shooter = box("Shooter", "RoboEnemy", Vec3(0.0f), false, Vec3(2.0f));
    DamageManager* shooter_hp = health(shooter, 100);
    DamageManager* same_tag = health(box("OtherShot", "EnemyBullet", Vec3(0, 0, 3)), 100);
    DamageManager* particle = health(box("Smoke", "Particle", Vec3(0, 0, 5)), 100);
    DamageManager* player = health(box("Robot", "Player", Vec3(0, 0, 8)), 100, true);
    // A second player object in the same line shows whether the shot stops: flying on would take
    // 30 from this one too.
    DamageManager* behind = health(box("Behind", "Player", Vec3(0, 0, 11)), 100, true);
    WeaponLauncher* g = gun(shooter, "LineShot");
    // The gun hands out targets here as well, but with ReportHits set this is a proper setup, so
    // the test ends by expecting no warnings.
    g->TargetTag = {"Player", "FlyCar"};
    ASSERT_TRUE(fire(*g));
    ASSERT_TRUE(settle());
    EXPECT_EQ(player->HP, 70);
    EXPECT_EQ(MyGameManager::PlayerHealth, 1000 - 30);
    EXPECT_EQ(player->LatestHit, shooter);
    EXPECT_EQ(behind->HP, 100) << "the shot ended at the first player object";
    // 300 is three objects at their full 100, so one sum shows that none of them was hurt.
    EXPECT_EQ(same_tag->HP + particle->HP + shooter_hp->HP, 300);
    EXPECT_EQ(pool().waiting("LineShot"), 1u);
    EXPECT_EQ(log_.count(LogLevel::Warning), 0);
}

}  // namespace

namespace {

TEST_F(EnemyShots, ADeadEnemyFromAPoolGoesBackToItForItsNextLife) {
    write_template("Trooper", R"({"name": "Trooper", "tag": "RoboEnemy", "components": [
        {"type": "BoxCollider"}, {"type": "DamageManager", "fields": {"HP": 50,
         "isenemyhelth": true}}]})");
    SceneObject trooper = pool().spawn("Trooper", Vec3(0.0f), quat_identity());
    ASSERT_TRUE(trooper);
    // 50 - 60 is a kill. For a pooled object the removal must be a return to the pool, or the
    // handle would be empty after the step.
    trooper.get_component<DamageManager>()->ApplyDamage({60.0f, {}});
    steps(1);
    EXPECT_TRUE(trooper) << "returned, not destroyed";
    EXPECT_EQ(pool().waiting("Trooper"), 1u);
    // Getting the same object back shows that the pool can really hand it out again, not just that
    // it counts it as waiting.
    EXPECT_EQ(pool().spawn("Trooper", Vec3(0.0f), quat_identity()), trooper);
}

}  // namespace
