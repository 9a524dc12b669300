/*
 * Walks agents over floors and obstacles made from boxes and checks where they end up, how they
 * get there and what they log. A test lays out the boxes first, then creates an agent and gives it
 * a destination, because the mesh is built once and does not pick up later boxes by itself. Time
 * moves in fixed steps through walk() or world().step(), and the results are read from the agent
 * and its object's position. Tests that loop over layouts make a new world for each one.
 */
#include "platform/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "TestBox.h"
#include "platform/nav/Navigation.h"
#include "support/WorldFixture.h"

using namespace platform;
using testing_support::add_box;

namespace {

constexpr float kDt = 1.0f / 30.0f;

// Leaves out height, since start points and goals need not lie exactly on the mesh's surface.
float flat_distance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
}
bool finite_position(const Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

class NavMeshAgentTest : public testing_support::WorldFixture {
protected:
    // A 40 x 40 floor whose top is at y = floor_y.
    void floor(float floor_y = 0.0f, Vec3 at = {0, 0, 0}, Vec3 size = {40, 0.2f, 40}) {
        add_box(world(), "Floor", at + Vec3(0, floor_y - size.y * 0.5f, 0), size);
    }
    // With these values an agent reaches full speed in 6 / 30 = 0.2 seconds, over 36 / 60 = 0.6
    // units, and brakes just as fast; the waiting times in the tests build on that. The world owns
    // the agent, so the pointer is no longer valid once the world is reset.
    NavMeshAgent* agent(Vec3 at, const char* name = "Walker") {
        SceneObject o = world().create_object(name);
        o.set_position(at);
        auto* a = o.add_component<NavMeshAgent>();
        a->speed = 6.0f;
        a->acceleration = 30.0f;
        return a;
    }
    // Runs frames until done() or the time is up; `each` sees every frame's position.
    void walk(NavMeshAgent* a, float max_s, const std::function<bool()>& done = {},
              const std::function<void(const Vec3&)>& each = {}) {
        // Steps the whole world, not just this agent. The callback runs before done() is asked, so
        // it also sees the frame on which the walk ends.
        for (float t = 0.0f; t < max_s; t += kDt) {
            world().step(kDt);
            if (each) each(a->object().position());
            if (done && done()) return;
        }
    }
};

// The straight line is 12 units long, but the way round an end of the wall is about 21 (twice from
// 6 units out to x = 8.5, plus the wall's depth). Asking for more than 1.3 * 12 = 15.6 therefore
// rules out a walk across it.
TEST_F(NavMeshAgentTest, WalksAroundAnObstacleToItsDestination) {
    floor(1.0f);
    // A low wall across the straight line, lower than an agent can climb: only its marking as
    // an obstacle keeps the agent from stepping over it.
    add_box(world(), "Wall", {0, 1.15f, 0}, {16, 0.3f, 2}, NavArea::Obstacle);
    NavMeshAgent* a = agent({0, 1.5f, -6});
    a->stopping_distance = 0.5f;
    const Vec3 start = a->object().position();
    const Vec3 goal{0, 1, 6};
    ASSERT_TRUE(a->set_destination(goal));
    EXPECT_TRUE(a->is_on_navmesh());

    float travelled = 0.0f;
    Vec3 last = a->object().position();
    bool entered = false;
    float worst_y = 0.0f;
    walk(a, 10.0f, {}, [&](const Vec3& p) {
        travelled += flat_distance(p, last);
        last = p;
        // The body (radius 0.5) never overlaps the wall's footprint (|x| < 8, |z| < 1); half a
        // radius of slack for the mesh's simplified outline.
        entered = entered || (std::fabs(p.x) < 8.25f && std::fabs(p.z) < 1.25f);
        // The agent was created at y = 1.5. This already includes the first step, so the object
        // must be set down on the floor at once and not sink slowly.
        worst_y = std::max(worst_y, std::fabs(p.y - 1.0f));
    });
    EXPECT_FALSE(entered);
    EXPECT_GT(travelled, 1.3f * flat_distance(start, goal));
    EXPECT_LE(flat_distance(a->object().position(), goal), a->stopping_distance + 0.05f);
    EXPECT_LT(worst_y, 0.3f) << "the object stays on the floor's surface";
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
    EXPECT_EQ(a->path_status(), NavPathStatus::Complete);
}

// Stopping keeps the path, so resume() needs no new destination. After one second the agent has
// covered about 5.4 of 30 units and braking adds some 0.6, which leaves about 24, above the 20
// asked for.
TEST_F(NavMeshAgentTest, StopHoldsItsPositionAndResumeWalksOn) {
    floor();
    NavMeshAgent* a = agent({-15, 0, 0});
    const Vec3 goal{15, 0, 0};
    ASSERT_TRUE(a->set_destination(goal));
    walk(a, 1.0f);
    const float before_stop = a->object().position().x;
    EXPECT_GT(before_stop, -14.0f);

    a->stop();
    walk(a, 0.5f);  // brakes with its acceleration
    const Vec3 held = a->object().position();
    walk(a, 1.0f);
    EXPECT_TRUE(a->is_stopped());
    EXPECT_LT(glm::distance(a->object().position(), held), 1e-3f);
    EXPECT_TRUE(a->has_path());
    EXPECT_GT(a->remaining_distance(), 20.0f);

    a->resume();
    walk(a, 10.0f, [&] { return flat_distance(a->object().position(), goal) < 0.1f; });
    EXPECT_LT(flat_distance(a->object().position(), goal), 0.1f);
    EXPECT_LT(a->remaining_distance(), 0.1f);
}

TEST_F(NavMeshAgentTest, UnreachableDestinationGoesAsNearAsItCan) {
    struct Case {
        const char* name;
        Vec3 destination;
        Vec3 nearest_reachable;
        NavPathStatus status;
    };
    // The status tells the two cases apart. The block has no mesh inside, so its goal moves to the
    // nearest mesh point, which can be reached: Complete. The island has its own mesh, but nothing
    // joins it to the floor, so the path ends at the floor's edge: Partial.
    const Case cases[] = {
        // Inside the obstacle's footprint (x -2..2, z 3..7): its edge plus the agent radius.
        {"inside an obstacle", {0, 0, 5}, {0, 0, 2.5f}, NavPathStatus::Complete},
        // On an island beyond a 4-unit gap: the edge of the agent's own floor.
        {"on an island", {17, 0, 0}, {9.5f, 0, 0}, NavPathStatus::Partial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old world is gone before the new one is made, and with it the mesh and boxes of the
        // previous case.
        world_.reset();
        world_ = std::make_unique<World>(1);
        floor(0.0f, {0, 0, 0}, {20, 0.2f, 20});
        add_box(world(), "Island", {17, -0.1f, 0}, {6, 0.2f, 6});
        add_box(world(), "Block", {0, 1, 5}, {4, 2, 4}, NavArea::Obstacle);
        NavMeshAgent* a = agent({0, 0, -6});
        ASSERT_TRUE(a->set_destination(c.destination));
        walk(a, 8.0f);
        EXPECT_LT(flat_distance(a->object().position(), c.nearest_reachable), 0.35f);
        EXPECT_EQ(a->path_status(), c.status);
        EXPECT_LT(glm::length(a->velocity()), 0.05f) << "it stopped there";
    }
}

// A stray agent must refuse destinations, stay exactly where it is and warn a single time, even
// though it is stepped for half a second and asked for a path in between.
TEST_F(NavMeshAgentTest, AgentWithoutMeshUnderItWarnsOnceAndStays) {
    struct Case {
        const char* name;
        bool with_floor;
    };
    for (const Case c : {Case{"far from the mesh", true}, Case{"no mesh in the scene", false}}) {
        SCOPED_TRACE(c.name);
        world_.reset();
        world_ = std::make_unique<World>(1);
        log_.clear();
        if (c.with_floor) floor();
        NavMeshAgent* a = agent({200, 0, 200}, "Stray");
        world().step(kDt);
        EXPECT_FALSE(a->is_on_navmesh());
        EXPECT_FALSE(a->set_destination({0, 0, 0}));
        walk(a, 0.5f);
        EXPECT_EQ(a->object().position(), Vec3(200, 0, 200));
        int warnings = 0;
        // Counts by object name and wording, so other warnings do not disturb the result.
        for (const LogLine& l : log_.lines())
            if (l.level == LogLevel::Warning && l.text.find("'Stray'") != std::string::npos &&
                l.text.find("not on the navmesh") != std::string::npos)
                ++warnings;
        EXPECT_EQ(warnings, 1);
        // Without a floor there is no mesh to join, so the rest is for the first case.
        if (!c.with_floor) continue;
        // Moved onto the mesh by code, it joins it.
        a->object().set_position({1, 0, 1});
        world().step(kDt);
        EXPECT_TRUE(a->is_on_navmesh());
        EXPECT_TRUE(a->set_destination({5, 0, 1}));
    }
}

// The frames still run with their usual length; the clock's scale alone must hold the agent. The
// comparison is exact because no drift at all is allowed, and the destination must outlast the
// pause.
TEST_F(NavMeshAgentTest, NothingMovesAtTimeScaleZero) {
    floor();
    NavMeshAgent* a = agent({-10, 0, 0});
    ASSERT_TRUE(a->set_destination({10, 0, 0}));
    walk(a, 0.5f);
    world().clock().set_time_scale(0.0f);
    const Vec3 frozen = a->object().position();
    walk(a, 1.0f);
    EXPECT_EQ(a->object().position(), frozen);
    world().clock().set_time_scale(1.0f);
    walk(a, 0.5f);
    EXPECT_GT(a->object().position().x, frozen.x + 1.0f);
}

TEST_F(NavMeshAgentTest, FollowsItsObjectWhenCodeMovesIt) {
    floor();
    NavMeshAgent* a = agent({-10, 0, 0});
    const Vec3 goal{10, 0, 10};
    ASSERT_TRUE(a->set_destination(goal));
    walk(a, 0.5f);
    // Code moves the object, not the agent. In the one step that follows the agent can walk at
    // most 6 / 30 = 0.2 units, so being within 0.5 of the new place means that it took it over.
    // The old destination still counts and is reached from there.
    a->object().set_position({5, 0, -10});
    world().step(kDt);
    EXPECT_LT(flat_distance(a->object().position(), {5, 0, -10}), 0.5f)
        << "the agent moved with its object instead of pulling it back";
    walk(a, 10.0f, [&] { return flat_distance(a->object().position(), goal) < 0.1f; });
    EXPECT_LT(flat_distance(a->object().position(), goal), 0.1f);
}

// Each case spoils one field of an agent that is already on its way, so the check has to happen
// while it runs and not just at its creation. The field itself is overwritten with a usable value,
// the warning names the object and the field, and no NaN gets into the position.
TEST_F(NavMeshAgentTest, UnusableFieldValuesAreWarnedAndReplaced) {
    floor();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* field;
        std::function<void(NavMeshAgent&)> set;
        std::function<bool(const NavMeshAgent&)> safe;
    };
    const Case cases[] = {
        {"speed", [&](NavMeshAgent& a) { a.speed = kNaN; },
         [](const NavMeshAgent& a) { return a.speed == 0.0f; }},
        {"radius", [](NavMeshAgent& a) { a.radius = -1.0f; },
         [](const NavMeshAgent& a) { return a.radius == 0.5f; }},
        {"height", [](NavMeshAgent& a) { a.height = 0.0f; },
         [](const NavMeshAgent& a) { return a.height == 2.0f; }},
        {"avoidance_quality", [](NavMeshAgent& a) { a.avoidance_quality = 9; },
         [](const NavMeshAgent& a) { return a.avoidance_quality == 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        log_.clear();
        NavMeshAgent* a = agent({0, 0, 0}, "Odd");
        ASSERT_TRUE(a->set_destination({5, 0, 0}));
        c.set(*a);
        walk(a, 0.2f);
        EXPECT_TRUE(c.safe(*a));
        // The log is emptied before each case, so a warning from an earlier field cannot satisfy
        // this.
        EXPECT_TRUE(log_.contains(LogLevel::Warning, std::string("'Odd': ") + c.field));
        EXPECT_TRUE(finite_position(a->object().position()));
        // Takes this agent out of the way, as the next case puts another on the same spot.
        a->object().set_active(false);
    }
}

TEST_F(NavMeshAgentTest, AManyAgentCrowdGrowsAndKeepsEveryoneMoving) {
    floor(0.0f, {0, 0, 0}, {80, 0.2f, 40});
    // More agents than the first crowd holds, and one wider than it was made for.
    std::vector<NavMeshAgent*> agents;
    // The row runs from x = -38 to -38 + 79 * 0.95 = 37.05, inside the floor's edges at -40 and
    // 40. The spacing is a little less than two radii of 0.5, so the agents are crowded from the
    // start.
    for (int i = 0; i < 80; ++i) {
        NavMeshAgent* a = agent({-38.0f + i * 0.95f, 0, -15});
        agents.push_back(a);
        ASSERT_TRUE(a->set_destination(a->object().position() + Vec3(0, 0, 25)));
    }
    world().step(kDt);
    // Widened after the first step, when the agents have already joined, so the change has to
    // reach a running crowd.
    agents[40]->radius = 1.5f;
    walk(agents[0], 8.0f);
    int arrived = 0;
    // Goals lie at z = 10 and passing z = 5 is enough, as neighbours may push each other off the
    // exact spot. At 6 units per second the 25 units take a little over 4 of the 8 seconds.
    for (NavMeshAgent* a : agents) arrived += a->object().position().z > 5.0f;
    EXPECT_EQ(arrived, 80);
}

}  // namespace
