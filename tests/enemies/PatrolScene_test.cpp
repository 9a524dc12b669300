/*
 * Checks the patrol setup of the built level scene and then watches it run. The first test walks
 * the object tree of levels 1 to 10 and checks patrol points, parked cars and blast props by path,
 * tag and component. The second plays level 10 with the robot far from its enemies, and follows
 * one walker and one vehicle frame by frame. It depends on the scene's names and distances, so a
 * change to the level data can break it without any change to the enemy code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "support/LevelFixture.h"
#include "enemies/EnemyAICarPetrolling.h"
#include "enemies/EnemyPetrolling.h"
#include "enemies/FindTargetAndAttack.h"
#include "player/JumpExplosion.h"
#include "player/OnCollisionBlast.h"
#include "player/OnCollisionBlast1.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

constexpr float kDt = 0.02f;

class PatrolScene : public LevelFixture {};

TEST_F(PatrolScene, EveryGroundEnemyHasPointsOfItsOwnAndEveryLevelCarParksAndBlastProps) {
    start_level(2, 1, 1);
    for (int n = 1; n <= 10; ++n) {
        const std::string level = "Levels/Level" + std::to_string(n);
        const SceneObject ground = find((level + "/GroundEnemies").c_str());
        ASSERT_GT(ground.child_count(), 0) << level;
        // The set is made anew for each level, so a point has to be unique among the random
        // walkers of one level.
        std::set<std::string> random_points;
        for (int i = 0; i < ground.child_count(); ++i) {
            const SceneObject enemy = ground.child(i);
            const Patrolling* patrol = enemy.get_component<EnemyPetrolling>();
            // Walkers and vehicles carry different patrol components; both are read through
            // Patrolling, so the checks below serve either kind.
            if (!patrol) patrol = enemy.get_component<EnemyAICarPetrolling>();
            ASSERT_TRUE(patrol) << enemy.path();
            ASSERT_GE(patrol->patrollingPoints.size(), 2u) << enemy.path();
            for (const SceneObject& p : patrol->patrollingPoints) {
                ASSERT_TRUE(p) << enemy.path();
                EXPECT_TRUE(p.is_child_of(find((level + "/PatrolPoints").c_str())));
                // Random walkers never share a point: one could not reach it while the other
                // stands there.
                if (patrol->IsRandom) {
                    // insert() reports false in second when the path is already there, which is
                    // how a point shared by two random walkers is caught.
                    EXPECT_TRUE(random_points.insert(p.path()).second) << p.path();
                }
            }
        }
        const SceneObject parks = find((level + "/CarParks").c_str());
        ASSERT_EQ(parks.child_count(), 2) << level;
        for (int k = 0; k < parks.child_count(); ++k) {
            const SceneObject park = parks.child(k);
            ASSERT_EQ(park.child_count(), 3) << park.path();
            for (int i = 0; i < park.child_count(); ++i)
                EXPECT_TRUE(park.child(i).compare_tag("TrafficCar")) << park.child(i).path();
        }
        // The blast props are loose bodies, so traffic moved by code sets them off.
        const SceneObject props = find((level + "/BlastProps").c_str());
        int paying = 0, flaring = 0;
        for (int i = 0; i < props.child_count(); ++i) {
            const SceneObject prop = props.child(i);
            EXPECT_TRUE(prop.get_component<Rigidbody>()) << prop.path();
            // The comparison gives 0 or 1, so each sum counts the props that carry the component.
            paying += prop.get_component<OnCollisionBlast>() != nullptr;
            flaring += prop.get_component<OnCollisionBlast1>() != nullptr;
        }
        EXPECT_EQ(paying, 3) << level;
        EXPECT_EQ(flaring, 3) << level;
    }
    // Spawned 100 units below the origin, away from the level, because the test just reads its
    // fields.
    SceneObject shock = spawn("JumpShock", Vec3(0, -100, 0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(shock);
    auto* jump = shock.get_component<JumpExplosion>();
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->RedCarRagdoll.name, "CarWreck");
}

TEST_F(PatrolScene, EnemiesOutOfSightWalkAndDriveTheirRounds) {
    start_level(2, 10, 1);
    seconds(3.5f, kDt);  // the intro camera hands over to play
    ASSERT_TRUE(shown("Canvas/GamePlayPanel"));
    const SceneObject robot = find("PlayerRig/Robot1");
    ASSERT_TRUE(robot.active_in_hierarchy());
    // The farthest walker of the level: far beyond the 200 units of its search.
    const SceneObject ground = find("Levels/Level10/GroundEnemies");
    // Walkers with random order are passed over, because the check of the visits below relies on
    // the loop order.
    EnemyPetrolling* walker = nullptr;
    float farthest = 0.0f;
    for (int i = 0; i < ground.child_count(); ++i) {
        auto* p = ground.child(i).get_component<EnemyPetrolling>();
        const float d = glm::distance(ground.child(i).position(), robot.position());
        if (p && !p->IsRandom && d > farthest) walker = p, farthest = d;
    }
    ASSERT_TRUE(walker);
    // 230 leaves 30 units beyond the search range of 200, so the walker can move on its round
    // without finding the robot.
    ASSERT_GT(farthest, 230.0f);
    auto* vehicle = find("Levels/Level10/GroundEnemies/ArmedVehicle2")
                        .get_component<EnemyAICarPetrolling>();
    ASSERT_TRUE(vehicle);
    const Vec3 vehicle_start = vehicle->object().position();

    std::vector<SceneObject> reached;
    float longest_drive = 0.0f;
    // 1500 frames at 0.02 s give the walker 30 s at most; the loop stops sooner once three visits
    // are recorded.
    for (int frame = 0; frame < 1500 && reached.size() < 3; ++frame) {
        frames(1, kDt);
        const SceneObject point = walker->target;
        // A visit counts when the walker is within 1 unit of its current target. It can stay there
        // for several frames, so a point equal to the last one recorded is not added again.
        if (point && glm::distance(walker->object().position(), point.position()) <= 1.0f &&
            (reached.empty() || reached.back() != point))
            reached.push_back(point);
        longest_drive =
            std::max(longest_drive, glm::distance(vehicle->object().position(), vehicle_start));
    }
    // An empty target shows that the walker was patrolling all this time and not chasing the
    // robot.
    EXPECT_FALSE(walker->object().get_component<FindTargetAndAttack>()->target);
    ASSERT_EQ(reached.size(), 3u) << "the walker went round its points";
    // It has walked since the level was shown (the intro too): in loop order from wherever.
    const auto& loop = walker->patrollingPoints;
    // The first visit can be anywhere in the loop, so the order is checked from there with
    // wrap-around: with four points and a first visit at index 3, the next two must be 0 and 1.
    const size_t first = std::find(loop.begin(), loop.end(), reached[0]) - loop.begin();
    ASSERT_LT(first, loop.size());
    for (size_t i = 1; i < reached.size(); ++i)
        EXPECT_EQ(reached[i], loop[(first + i) % loop.size()]) << "visit " << i;
    EXPECT_TRUE(vehicle->enabled()) << "out of its box: the vehicle patrols";
    // This is the greatest straight distance from where the vehicle was first seen, not the length
    // of its drive. Above 7 it has really moved; below 12 it has stayed on its square.
    EXPECT_GT(longest_drive, 7.0f) << "across its square";
    EXPECT_LT(longest_drive, 12.0f) << "and no farther";
    // The traffic has been driving all along; it keeps to its lanes, clear of the props.
    const SceneObject props = find("Levels/Level10/BlastProps");
    for (int i = 0; i < props.child_count(); ++i)
        EXPECT_TRUE(props.child(i).active_self()) << props.child(i).path();
}

}  // namespace
