/*
 * Walks two kinds of followers through small simulated worlds in fixed 0.02 s frames. In the
 * first, a mover heads for a target and takes over the next one from the waypoint trigger it
 * enters. In the second, a nav agent gets a new destination when its leader is far enough away.
 * The tests set the fields directly after adding the components, then step the world and compare
 * target, position or destination with what they held before.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "enemies/MakeDistance.h"
#include "enemies/MoveAiPointsScript.h"
#include "enemies/NextAiPointAssign.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

constexpr float kDt = 0.02f;

class Waypoints : public testing_support::WorldFixture {
protected:
    void steps(int n) { frames(n, kDt); }

    // The box has to be a trigger, because the mover hands over its target on entering one. With
    // linked false the object keeps the tag but has no successor component, which is the case the
    // mover logs about.
    SceneObject waypoint(const char* name, const Vec3& at, bool linked = true) {
        SceneObject w = world().create_object(name);
        w.set_tag("AIPOINT");
        w.set_position(at);
        auto* box = w.add_component<BoxCollider>();
        box->is_trigger = true;
        if (linked) w.add_component<NextAiPointAssign>();
        return w;
    }
    // The starting waypoint must have been built with linked true, since its component is used
    // straight away.
    static void link(SceneObject from, SceneObject to) {
        from.get_component<NextAiPointAssign>()->NextPoint(to);
    }
    // The mover starts at the origin with its target already set. Its body is kinematic, so the
    // script moves it and physics forces do not.
    MoveAiPointsScript* mover(SceneObject first, float speed) {
        SceneObject m = world().create_object("Mover");
        auto* sphere = m.add_component<SphereCollider>();
        sphere->radius = 0.3f;
        sphere->is_trigger = true;
        m.add_component<Rigidbody>()->is_kinematic = true;
        auto* s = m.add_component<MoveAiPointsScript>();
        s->target = first;
        s->speed = speed;
        return s;
    }
};

// The start and the three legs are 5 units each, so at 5 units per second a leg takes about 50
// frames.
TEST_F(Waypoints, AMoverFollowsTheChainAtItsSpeedTurningAtEachTrigger) {
    SceneObject a = waypoint("A", {0, 0, 5}), b = waypoint("B", {5, 0, 5}),
                c = waypoint("C", {5, 0, 0});
    link(a, b), link(b, c), link(c, a);
    MoveAiPointsScript* m = mover(a, 5.0f);
    std::vector<SceneObject> targets{a};
    Vec3 last = m->object().position();
    // The limit of 600 frames is 12 s, far more than the chain needs; it only ends the loop when
    // the mover gets stuck.
    for (int frame = 0; frame < 600 && targets.size() < 5; ++frame) {
        steps(1);
        const Vec3 at = m->object().position();
        EXPECT_LE(glm::distance(at, last), 5.0f * kDt + 1e-4f) << "at most speed x frame time";
        last = at;
        // A target is noted when it differs from the last one, so a stay of many frames gives one
        // entry.
        if (m->target != targets.back()) targets.push_back(m->target);
    }
    EXPECT_EQ(targets, (std::vector<SceneObject>{a, b, c, a, b}));
    const Vec3 to_b = glm::normalize(b.position() - m->object().position());
    EXPECT_GT(glm::dot(m->object().forward(), to_b), 0.99f) << "it faces its target";
}

TEST_F(Waypoints, AWaypointWithoutALinkOrAnotherTagLeavesTheTarget) {
    SceneObject lonely = waypoint("Lonely", {0, 0, 3}, false);
    SceneObject decoy = waypoint("Decoy", {0, 0, 1.5f});
    decoy.set_tag("Untagged");
    // The link gives the decoy somewhere to send the mover: if its tag were ignored, the target
    // would become Lonely and the test would fail.
    link(decoy, lonely);
    SceneObject far = world().create_object("Far");  // a plain goal, no trigger
    far.set_position({0, 0, 10});
    MoveAiPointsScript* m = mover(far, 5.0f);
    // 200 frames are 4 s, enough for 20 units, so the mover passes both triggers, reaches the goal
    // at 10 and has to stay there.
    steps(200);
    EXPECT_EQ(m->target, far) << "neither the untagged trigger nor the unlinked one redirects it";
    EXPECT_NEAR(glm::distance(m->object().position(), far.position()), 0.0f, 1e-4f);
    EXPECT_TRUE(log_.contains("has no NextAiPointAssign"));
}

TEST_F(Waypoints, MakeDistanceFollowsOnlyFromTheFollowDistanceOn) {
    SceneObject floor = world().create_object("Floor");
    // A box 1 high centred at -0.5 has its top at y = 0, the height at which the leader is placed.
    floor.set_position({0, -0.5f, 0});
    floor.add_component<BoxCollider>()->size = {60, 1, 60};
    floor.add_component<NavMeshSource>();
    SceneObject walker = world().create_object("Follower");
    auto* agent = walker.add_component<NavMeshAgent>();
    auto* follow = walker.add_component<MakeDistance>();
    SceneObject target = world().create_object("Leader");
    target.set_position({12, 0, 0});
    follow->target = target;
    follow->followDistance = 5.0f;
    steps(2);
    EXPECT_NEAR(follow->distance, 12.0f, 0.2f);
    ASSERT_TRUE(agent->has_path());
    EXPECT_EQ(agent->destination(), target.position());

    struct Case {
        Vec3 at;
        bool follows;
    };
    // From where the follower stands now: inside 5 the old destination stays, from 5 on it moves.
    for (const Case& c : {Case{{2, 0, 0}, false}, Case{{0, 0, 4.5f}, false},
                          Case{{0, 0, 5.0f}, true}, Case{{-8, 0, 0}, true}}) {
        // The follower keeps walking between cases, so its position is read again and the offset
        // is added to that. The old destination is read before the leader moves; the first two
        // cases keep the one at x = 12.
        const Vec3 here = walker.position();
        const Vec3 before = agent->destination();
        target.set_position(Vec3(here.x, 0.0f, here.z) + c.at);
        steps(1);
        if (c.follows)
            EXPECT_EQ(agent->destination(), target.position()) << c.at.x << ", " << c.at.z;
        else
            EXPECT_EQ(agent->destination(), before) << c.at.x << ", " << c.at.z;
        EXPECT_FALSE(agent->is_stopped()) << "the agent is never stopped";
    }
}

}  // namespace
