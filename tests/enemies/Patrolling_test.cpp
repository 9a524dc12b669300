/*
 * Checks how the two patrolling components move an enemy along a list of points, with small scenes
 * built in code and stepped frame by frame. The fixture helpers create the points, the floor and
 * the enemy; a test then sets the public fields, runs frames and reads back the chosen target, the
 * position and the animator flags. The vehicle is moved without a navigation agent, so its
 * distance per frame can be checked exactly. The enemy on foot has an animator and, where a test
 * needs real walking, an agent that requires the floor. The later tests add a targeting component
 * to see which of the two is in control.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "enemies/EnemyAICarPetrolling.h"
#include "enemies/EnemyPetrolling.h"
#include "enemies/FindTargetAndAttack.h"
#include "enemies/FindTargetAndAttackCar.h"
#include "enemies/weaponControllerAI.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Layers.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// At 10 units per second one such frame moves a vehicle 0.2 units, which the distance limits below
// rely on.
constexpr float kDt = 0.02f;

class Patrol : public testing_support::WorldFixture {
protected:
    // Runs before the test body, so the layer names are in place when a test builds a mask or sets
    // the player's layer.
    Patrol() {
        // The project's layer names ("Player" 8).
        scene_manager().set_scenes_dir(std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes");
    }
    void steps(int n) { frames(n, kDt); }

    // Makes one object per position, in order, named Point0, Point1 and so on. The order matters:
    // the tests identify a point by its index in this list.
    std::vector<SceneObject> points(const std::vector<Vec3>& at) {
        std::vector<SceneObject> out;
        for (const Vec3& p : at) {
            SceneObject o = world().create_object("Point" + std::to_string(out.size()));
            o.set_position(p);
            out.push_back(o);
        }
        return out;
    }
    // Gives -1 for an object outside the list, which includes an empty target, so a caller can
    // tell "heading nowhere" from index 0.
    int index_of(const std::vector<SceneObject>& list, SceneObject o) const {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == o) return static_cast<int>(i);
        return -1;
    }
    // Gives the object a one-state animator whose Walk and Shoot flags start as false. The parser
    // returns its error as text, so an empty string means the JSON was accepted.
    static void animate(SceneObject o) {
        AnimatorController c;
        EXPECT_EQ(AnimatorController::parse(Json::parse(R"({"parameters": {"Walk": false,
                      "Shoot": false}, "states": [{"name": "Idle", "length": 1, "loop": true}]})"),
                                            c),
                  "");
        o.add_component<Animator>()->set_controller(std::move(c));
    }
    EnemyAICarPetrolling* vehicle(const std::vector<SceneObject>& route, bool random = false) {
        SceneObject v = world().create_object("Vehicle");
        auto* p = v.add_component<EnemyAICarPetrolling>();
        p->patrollingPoints = route;
        p->IsRandom = random;
        return p;
    }
    /// An enemy on foot with an animator and, on a floor, a navigation agent.
    EnemyPetrolling* walker(const Vec3& at, const std::vector<SceneObject>& route, bool agent) {
        SceneObject e = world().create_object("Walker");
        e.set_position(at);
        animate(e);
        if (agent) {
            auto* a = e.add_component<NavMeshAgent>();
            a->speed = 8.0f;
            a->acceleration = 30.0f;
            // The same reach as the 1 unit the walking test measures with, so an agent that has
            // stopped should count as having arrived.
            a->stopping_distance = 1.0f;
        }
        // Added after the animator and the agent because the component finds both itself: the
        // tests read them through p->anim and p->agent without ever assigning those.
        auto* p = e.add_component<EnemyPetrolling>();
        p->patrollingPoints = route;
        return p;
    }
    // The box is 1 high and centred at y -0.5, which puts its top at y 0, the height of the points
    // and walkers. It reaches 30 units each way along x and z.
    void floor() {
        SceneObject f = world().create_object("Floor");
        f.set_position({0, -0.5f, 0});
        f.add_component<BoxCollider>()->size = {60, 1, 60};
        f.add_component<NavMeshSource>();
    }
};

TEST_F(Patrol, AFixedLoopOfThreeVisitsThemInTurnWithoutPausing) {
    const auto route = points({{0, 0, 5}, {5, 0, 5}, {5, 0, 0}});
    EnemyAICarPetrolling* p = vehicle(route);
    std::vector<int> visits;
    Vec3 last = p->object().position();
    // The limit of 400 frames is 8 s, or 80 units of driving, well above what four legs of about 5
    // units need. The loop normally ends at the fifth visit.
    for (int frame = 0; frame < 400 && visits.size() < 5; ++frame) {
        steps(1);
        const int now = index_of(route, p->target);
        ASSERT_GE(now, 0) << "frame " << frame << ": always heading somewhere";
        const Vec3 at = p->object().position();
        // The change of target shows up after a step that has already driven towards the new
        // point, so the reach is measured from last, the position before that step.
        if (!visits.empty() && visits.back() != now) {
            EXPECT_LE(glm::distance(last, route[visits.back()].position()), 1.0f)
                << "it moves on only from within reach of its point";
        }
        if (visits.empty() || visits.back() != now) visits.push_back(now);
        // Holds on frames that switch points as well, and this is what proves there is no pause: a
        // waiting frame would move 0 instead of 0.2.
        EXPECT_NEAR(glm::distance(at, last), 10.0f * kDt, 1e-4f) << "frame " << frame;
        last = at;
    }
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(Patrol, TheVehicleDrivesTenUnitsPerSecondFacingItsPoint) {
    for (float dt : {0.01f, 0.02f, 0.05f}) {
        const auto route = points({{30, 0, 0}});
        EnemyAICarPetrolling* p = vehicle(route);
        frames(1, dt);  // the first frame both picks the point and drives
        frames(9, dt);
        // Ten frames at 10 units per second give 100 * dt, for example 5 units at dt 0.05. The
        // point is 30 away, so arrival never interferes.
        EXPECT_NEAR(p->object().position().x, 100.0f * dt, 1e-3f) << "dt " << dt;
        EXPECT_NEAR(p->object().forward().x, 1.0f, 1e-4f) << "it faces the point";
        world().destroy(p->object());
        // Runs one frame after the destroy call so that the vehicle is gone before the next frame
        // length is tried.
        steps(1);
    }
}

TEST_F(Patrol, AnEmptyListLeavesTheEnemyStanding) {
    floor();
    EnemyAICarPetrolling* car = vehicle({});
    EnemyPetrolling* walking = walker({3, 0, 3}, {}, true);
    car->pointIndex = 2;  // a stray index of an empty list is harmless
    steps(30);
    EXPECT_EQ(car->object().position(), Vec3(0.0f));
    EXPECT_FALSE(car->target);
    EXPECT_FALSE(walking->target);
    EXPECT_FALSE(walking->agent->has_path());
    EXPECT_FALSE(walking->anim->get_bool("Walk"));
    EXPECT_NEAR(glm::distance(walking->object().position(), Vec3(3, 0, 3)), 0.0f, 0.3f);
}

TEST_F(Patrol, RandomOrderRepeatsPointsAndIdlesForADrawnWaitAfterEachArrival) {
    // Both points within reach of where the enemy stands: every pick arrives at once.
    const auto route = points({{0, 0, 0.2f}, {0, 0, -0.2f}});
    EnemyPetrolling* p = walker({0, 0, 0}, route, false);
    p->IsRandom = true;
    p->DelayMin = 0.3f;
    p->DelayMax = 0.9f;
    std::vector<int> picks;
    std::vector<float> waits;
    float idle_s = 0.0f;
    // 3000 frames are 60 s. Forty picks have 39 waits between them, about 37 s even if each lasted
    // the full 0.9 s, so the limit leaves room.
    for (int frame = 0; frame < 3000 && picks.size() < 40; ++frame) {
        steps(1);
        if (p->target) {
            EXPECT_TRUE(p->anim->get_bool("Walk"));
            // The first pick has no idle time before it and so adds no wait.
            if (idle_s > 0.0f) waits.push_back(idle_s);
            idle_s = 0.0f;
            picks.push_back(index_of(route, p->target));
        } else {
            EXPECT_FALSE(p->anim->get_bool("Walk")) << "it idles while it waits";
            idle_s += kDt;
        }
    }
    ASSERT_EQ(picks.size(), 40u);
    int repeats = 0;
    // Forty picks make 39 neighbouring pairs. No repeats would mean strict alternation, and 39
    // would mean one point all the way through.
    for (size_t i = 1; i < picks.size(); ++i) repeats += picks[i] == picks[i - 1];
    EXPECT_GT(repeats, 0) << "the same point may come twice in a row";
    EXPECT_LT(repeats, 39) << "and the other one too";
    ASSERT_GE(waits.size(), 30u);
    float shortest = 1e9f, longest = 0.0f;
    for (float w : waits) shortest = std::min(shortest, w), longest = std::max(longest, w);
    // Counted in whole frames: the wait of the arrival frame is its first frame.
    EXPECT_GE(shortest, 0.3f - 2 * kDt);
    EXPECT_LE(longest, 0.9f + kDt);
    EXPECT_GT(longest - shortest, 0.2f) << "the waits are drawn, not fixed";
}

TEST_F(Patrol, AnEnemyOnFootWalksItsLoopUntilItsTargetingHoldsThePlayer) {
    floor();
    const auto route = points({{8, 0, 0}, {8, 0, 8}, {0, 0, 8}});
    EnemyPetrolling* p = walker({0, 0, 0}, route, true);
    auto* aim = p->object().add_component<FindTargetAndAttack>();
    aim->_layer = Layers::mask({"Player"});
    aim->DistanceForStartShooting = 5.0f;
    aim->DistanceForStopShoot = 10.0f;
    std::vector<int> reached;
    for (int frame = 0; frame < 1500 && reached.size() < 4; ++frame) {
        steps(1);
        // Measures arrival by position instead of reading the target, so it proves the agent
        // really walked there. Comparing with the last entry keeps a stay of several frames inside
        // the reach from being listed more than once.
        for (size_t i = 0; i < route.size(); ++i)
            if (glm::distance(p->object().position(), route[i].position()) <= 1.0f &&
                (reached.empty() || reached.back() != static_cast<int>(i)))
                reached.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 0})) << "the agent gets within reach of each";
    EXPECT_TRUE(p->anim->get_bool("Walk"));

    // The player shows up 7 away: between the two distances, where only the targeting decides
    // (it chases from its last state), and the patrol no longer sends the enemy anywhere.
    SceneObject player = world().create_object("Player");
    player.set_layer(Layers::by_name("Player"));
    player.add_component<BoxCollider>();
    player.set_position(p->object().position() + Vec3(-7, 0, 0));
    // This frame makes the sighting. The point and destination are saved after it, so the 20
    // frames that follow compare against the state once targeting has taken over.
    steps(1);
    ASSERT_EQ(aim->target, player);
    const SceneObject point = p->target;
    const Vec3 destination = p->agent->destination();
    steps(20);
    EXPECT_EQ(p->target, point) << "the patrol stands aside";
    EXPECT_EQ(p->agent->destination(), destination);
}

TEST_F(Patrol, StopPetrollingDropsThePointAndStopsTheAgent) {
    floor();
    const auto route = points({{10, 0, 0}});
    EnemyPetrolling* p = walker({0, 0, 0}, route, true);
    // Ten frames are 0.2 s, at most 1.6 units at speed 8, so the point 10 units away is still
    // being walked to when the patrol is stopped.
    steps(10);
    ASSERT_TRUE(p->target);
    ASSERT_TRUE(p->agent->has_path());
    p->StopPetrolling();
    EXPECT_FALSE(p->target);
    EXPECT_TRUE(p->agent->is_stopped());
    EXPECT_FALSE(p->agent->has_path());
}

TEST_F(Patrol, TheVehiclesTargetingDropsItsPointWhileThePlayerIsInSightAndPatrolResumesAfter) {
    const auto route = points({{0, 0, -20}, {0, 0, -40}});
    EnemyAICarPetrolling* p = vehicle(route);
    p->object().add_component<weaponControllerAI>();
    auto* aim = p->object().add_component<FindTargetAndAttackCar>();
    aim->viewRange = {5, 5, 10};  // z from -5 to 15
    // Both distances lie far beyond the view box, so the box alone decides here whether the player
    // counts as seen.
    aim->DistanceForShooting = aim->DistanceToResetTarget = 100.0f;
    steps(1);
    EXPECT_EQ(aim->StopPatrollingEvent.size(), 1u) << "subscribed on the first frame";
    EXPECT_EQ(p->target, route[0]);
    const Vec3 before = p->object().position();

    SceneObject player = world().create_object("Player");
    player.set_layer(Layers::by_name("Player"));
    player.add_component<BoxCollider>();
    player.set_position({0, 0, 10});
    steps(5);
    EXPECT_FALSE(p->target) << "each sighting drops the point";
    EXPECT_FALSE(p->enabled());
    // Half a unit leaves room for two frames of driving at 0.2 units each, in case the vehicle
    // still moves on the frame of the sighting.
    EXPECT_LT(glm::distance(p->object().position(), before), 0.5f) << "it stopped driving";

    player.set_position({0, 0, 500});
    steps(2);
    EXPECT_TRUE(p->enabled());
    // The vehicle was still about 20 units short of the first point when it was dropped. Picking
    // the second shows that the loop advances with each pick and does not go back to an unreached
    // point.
    EXPECT_EQ(p->target, route[1]) << "the loop goes on with its next point";
    world().destroy(p->object());
    steps(1);
}

}  // namespace
