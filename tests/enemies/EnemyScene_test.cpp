#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "enemies/FindTargetAndAttack.h"
#include "enemies/weaponControllerAI.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"

using namespace platform;

namespace {

constexpr float kDt = 0.02f;

class EnemyScene : public LevelFixture {
protected:
    void play() {
        start_level(2, 1, 1);
        seconds(3.5f, kDt);  // the intro camera hands over to play
        ASSERT_TRUE(shown("Canvas/GamePlayPanel"));
    }
};

TEST_F(EnemyScene, AnEnemyRobotWalksUpShootsTheRobotAndDiesUnderItsFire) {
    play();
    SceneObject robot = find("PlayerRig/Robot1");
    ASSERT_TRUE(robot.active_in_hierarchy());
    // One enemy of the level, 60 units ahead of the robot; the others stand aside.
    SceneObject enemy = find("Levels/Level1/GroundEnemies/EnemyRobot1");
    const SceneObject group = find("Levels/Level1/GroundEnemies");
    for (int i = 0; i < group.child_count(); ++i)
        if (group.child(i) != enemy) group.child(i).set_active(false);
    const Vec3 start = robot.position() + Vec3(0.0f, 0.0f, 60.0f);
    enemy.get_component<NavMeshAgent>()->warp(start);
    robot.look_at(robot.position() + Vec3(0.0f, 0.0f, -1.0f));  // back turned: no fire yet
    auto* targeting = enemy.get_component<FindTargetAndAttack>();
    auto* guns = enemy.get_component<weaponControllerAI>();
    const int health0 = MyGameManager::PlayerHealth;

    seconds(1.0f, kDt);
    EXPECT_EQ(targeting->target, robot);
    EXPECT_FALSE(guns->StartFire) << "60 away: it walks first";
    float closest = 1e9f;
    for (int i = 0; i < 600 && !guns->StartFire; ++i) {
        frames(1, kDt);
        closest = std::min(closest, glm::distance(enemy.position(), robot.position()));
    }
    ASSERT_TRUE(guns->StartFire) << "it came within shooting distance (closest " << closest << ")";
    // It opens fire at 22 from the robot, so it walked most of the 60 to get there.
    EXPECT_GT(glm::distance(enemy.position(), start), 60.0f - 22.0f - 4.0f) << "it walked there";
    EXPECT_LE(glm::distance(enemy.position(), robot.position()), 22.0f);
    seconds(4.0f, kDt);
    EXPECT_LT(MyGameManager::PlayerHealth, health0) << "its shots lower the player's health";

    // The robot turns and holds the trigger.
    const int score0 = Preferences::Instance().Score();
    Input& in = world().service<Input>();
    for (int i = 0; i < 1000 && enemy && enemy.active_in_hierarchy(); ++i) {
        robot.look_at({enemy.position().x, robot.position().y, enemy.position().z});
        in.set_button("Fire1", true);
        frames(1, kDt);
    }
    in.set_button("Fire1", false);
    frames(1, kDt);
    EXPECT_FALSE(enemy) << "the enemy died and was removed";
    EXPECT_EQ(Preferences::Instance().Score(), score0 + 250);
}

}  // namespace
