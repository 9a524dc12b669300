/*
 * Plays small traffic scenes in a simulated world and checks where cars, walkers and objects end
 * up. Roads are built from lists of points, with their links made when the road is activated; cars
 * are then placed with a current and a next node. Each test sets public fields, advances the world
 * in fixed steps and reads back positions, speeds and node references. Objects change state as
 * frames run, so checks on movement always follow some simulated time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/traffic/Node.h"
#include "platform/traffic/Traffic.h"
#include "platform/traffic/TrafficDespawn.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficPath.h"
#include "platform/traffic/TrafficPedestrian.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Fifty steps make one simulated second, so frame counts below convert to time by multiplying by
// 0.02.
constexpr float kDt = 0.02f;

class TrafficTest : public testing_support::WorldFixture {
protected:
    /// A path root with nodes at the points (children in order), built inactive and then shown,
    /// as a scene load would.
    SceneObject road(const std::vector<Vec3>& points, const char* mode = "OneWay",
                     bool loop = false, const char* name = "Road") {
        SceneObject root = world().create_object(name);
        // The nodes and their fields have to be in place before activation, because that is when
        // the path links its children. Node names count from 1 but child indexes from 0, so
        // node(root, 0) is "Node1".
        root.set_active(false);
        root.add_component<TrafficPath>()->loop = loop;
        for (size_t i = 0; i < points.size(); ++i) {
            SceneObject n = world().create_object("Node" + std::to_string(i + 1), root);
            n.set_position(points[i]);
            Node* node = n.add_component<Node>();
            node->mode = mode;
            node->widthDistance = 3.0f;
        }
        root.set_active(true);
        return root;
    }
    // The index must name an existing child that carries a Node, as the result is dereferenced
    // unchecked.
    Node& node(SceneObject road, int i) { return *road.child(i).get_component<Node>(); }
    TrafficDriver* car(const Vec3& at, SceneObject current, SceneObject next,
                       const char* name = "Car") {
        SceneObject o = world().create_object(name);
        o.set_position(at);
        TrafficDriver* d = o.add_component<TrafficDriver>();
        d->currentNode = current;
        d->nextNode = next;
        d->speed = 10.0f;
        return d;
    }
    // Height is left out, so the result is the distance along the ground.
    float flat_distance(SceneObject a, SceneObject b) {
        Vec3 d = a.position() - b.position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST_F(TrafficTest, PathLinksItsNodesInOrderAndNodesTellWhereTheRoadRunsOn) {
    SceneObject open = road({{0, 0, 0}, {0, 0, 20}, {0, 0, 40}});
    EXPECT_FALSE(node(open, 0).previousNode);
    EXPECT_EQ(node(open, 0).nextNode, open.child(1));
    EXPECT_EQ(node(open, 2).previousNode, open.child(1));
    EXPECT_FALSE(node(open, 2).nextNode);
    EXPECT_TRUE(node(open, 0).firistNode);
    EXPECT_TRUE(node(open, 2).lastNode);
    EXPECT_EQ(node(open, 1).parentPath, "Road");
    EXPECT_EQ(node(open, 0).nodeState, "PreviousPoint");
    EXPECT_EQ(node(open, 2).nodeState, "");  // no next node: left as it was
    // The next node lies 20 units further along +z, so the direction has z close to 1.
    EXPECT_NEAR(node(open, 0).look_direction().z, 1.0f, 1e-5f);

    SceneObject ring = road({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}}, "OneWay", true, "Ring");
    EXPECT_EQ(node(ring, 2).nextNode, ring.child(0));
    EXPECT_EQ(node(ring, 0).previousNode, ring.child(2));

    // A node whose next one is another path's root: the road runs on into that path.
    SceneObject link = world().create_object("Link");
    // The link stays inactive until nextNode is set, since nodeState is worked out on activation.
    link.set_active(false);
    Node* n = link.add_component<Node>();
    n->nextNode = ring;
    link.set_active(true);
    EXPECT_EQ(n->nodeState, "NextPoint");
}

TEST_F(TrafficTest, DriverFollowsTheRoadOnItsLaneAndCarriesOnAroundALoop) {
    SceneObject ring = road({{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}}, "OneWay", true);
    // Set off 2 units to the right of the line from node 1 to node 2 (its way is +x; right is -z).
    TrafficDriver* d = car({0, 0.5f, -2}, ring.child(0), ring.child(1));
    d->object().set_rotation(quat_look_rotation({1, 0, 0}));
    std::vector<SceneObject> reached;
    // At most 2000 frames, or 40 simulated seconds, are allowed. Five sides of 40 units take about
    // 20 seconds at speed 10, and the loop stops as soon as five nodes are reached.
    for (int i = 0; i < 2000 && reached.size() < 5; ++i) {
        SceneObject before = d->currentNode;
        frames(1, kDt);
        // A changed currentNode means a node was reached. Starting from child 0 the list runs 1,
        // 2, 3, 0, 1, so index 3 closes the loop and index 4 begins the second round.
        if (d->currentNode != before) reached.push_back(d->currentNode);
        EXPECT_NEAR(d->object().position().y, 0.5f, 1e-4f);  // height kept
    }
    ASSERT_EQ(reached.size(), 5u);
    EXPECT_EQ(reached[0], ring.child(1));
    EXPECT_EQ(reached[3], ring.child(0));
    EXPECT_EQ(reached[4], ring.child(1));  // round again
    EXPECT_NEAR(d->lane_offset(), 2.0f, 1e-3f);
}

TEST_F(TrafficTest, EndOfATwoWayRoadTurnsRoundEndOfAOneWayRoadParks) {
    struct Case {
        const char* mode;
        bool turns;
    };
    for (const Case c : {Case{"TwoWay", true}, Case{"OneWay", false}}) {
        SceneObject r = road({{0, 0, 0}, {0, 0, 30}}, c.mode, false, c.mode);
        TrafficDriver* d = car({0, 0, 0}, r.child(0), r.child(1), c.mode);
        // The 30 units take about 3 seconds at speed 10, leaving as long again for the car to turn
        // and come back below z 25, or to come to rest.
        seconds(6.0f, kDt);
        if (c.turns) {
            EXPECT_EQ(d->nextNode, r.child(0)) << c.mode;  // back the way it came
            EXPECT_LT(d->object().position().z, 25.0f) << c.mode;
        } else {
            EXPECT_FALSE(d->nextNode) << c.mode;
            EXPECT_EQ(d->current_speed(), 0.0f) << c.mode;
        }
        // The next case builds its road at the same coordinates, so the old car and road are
        // removed and a frame is run before it starts.
        world().destroy(d->object());
        world().destroy(r);
        frames(1, kDt);
    }
}

TEST_F(TrafficTest, DriverBrakesForTheCarAheadAndForAStopSignal) {
    SceneObject r = road({{0, 0, 0}, {0, 0, 200}});
    TrafficDriver* lead = car({0, 0, 20}, r.child(0), r.child(1), "Lead");
    lead->status = DriverStatus::EmptyOff;  // parked on the road
    TrafficDriver* follower = car({0, 0, 0}, r.child(0), r.child(1), "Follower");
    seconds(4.0f, kDt);
    EXPECT_EQ(follower->current_speed(), 0.0f);
    const float gap = flat_distance(lead->object(), follower->object());
    EXPECT_GT(gap, 0.0f);
    // The gap may exceed the braking distance by at most half a unit, and the check above rules
    // out both cars standing on one spot.
    EXPECT_LE(gap, follower->brake_distance + 0.5f);
    lead->object().set_active(false);  // gone: the road is clear again
    frames(2, kDt);
    EXPECT_GT(follower->current_speed(), 0.0f);

    // The signal belongs to the node ahead, so the follower must stop before arriving: it stays
    // outside arrive_distance and nextNode does not move on.
    node(r, 1).trafficMode = TrafficMode::Stop;
    seconds(30.0f, kDt);
    EXPECT_EQ(follower->current_speed(), 0.0f);
    EXPECT_GT(flat_distance(follower->object(), r.child(1)), follower->arrive_distance);
    EXPECT_EQ(follower->nextNode, r.child(1));
}

TEST_F(TrafficTest, DriverYieldsToColliderOfItsMaskAhead) {
    SceneObject r = road({{0, 0, 0}, {0, 0, 200}});
    SceneObject person = world().create_object("Player");
    person.set_layer(8);
    person.set_position({0, 0.5f, 15});
    person.add_component<BoxCollider>();
    TrafficDriver* d = car({0, 0.5f, 0}, r.child(0), r.child(1));
    // The mask has one bit per layer, and bit 8 matches the layer given to the person. With the
    // mask 0 below, the same box no longer holds the car.
    d->yield_mask = LayerMask(1u << 8);
    seconds(3.0f, kDt);
    EXPECT_EQ(d->current_speed(), 0.0f);
    EXPECT_LT(d->object().position().z, 15.0f - 0.5f);
    d->yield_mask = LayerMask(0u);  // someone who does not look
    frames(2, kDt);
    EXPECT_GT(d->current_speed(), 0.0f);
}

TEST_F(TrafficTest, DespawnTellsItsSpawnerOnceAndPutsAwayWhatStraysTooFar) {
    SceneObject watch = world().create_object("Camera");
    SceneObject piece = world().create_object("Piece");
    auto* despawn = piece.add_component<TrafficDespawn>();
    int told = 0;
    despawn->watch = watch;
    despawn->distance = 50.0f;
    despawn->on_despawn = [&told] { ++told; };
    frames(2, kDt);
    piece.set_active(false);
    piece.set_active(true);
    piece.set_active(false);
    // The first deactivation uses up the callback, so the second adds nothing. That is why
    // on_despawn is assigned again before each later part.
    EXPECT_EQ(told, 1);  // given for one life only

    despawn->on_despawn = [&told] { ++told; };
    piece.set_active(true);
    // 49 and 51 lie on either side of the limit of 50. A whole second is run for each, so the
    // distance need not be tested on every frame.
    piece.set_position({0, 0, 49});
    seconds(1.0f, kDt);
    EXPECT_TRUE(piece.active_self());
    piece.set_position({0, 0, 51});
    seconds(1.0f, kDt);
    EXPECT_FALSE(piece.active_self());
    EXPECT_EQ(told, 2);

    despawn->on_despawn = [&told] { ++told; };
    piece.set_active(true);
    // Destroying an active object also counts as the end of a life and gives the third call.
    world().destroy(piece);
    frames(1, kDt);
    EXPECT_EQ(told, 3);
}

TEST_F(TrafficTest, PedestrianWalksTheNavmeshWithinItsRadius) {
    SceneObject floor = world().create_object("Floor");
    // The box is 1 unit thick and centred at -0.5, so its top is at y = 0, where the walker
    // stands. It reaches 30 units each way from the centre.
    floor.set_position({0, -0.5f, 0});
    floor.add_component<BoxCollider>()->size = {60, 1, 60};
    floor.add_component<NavMeshSource>();
    SceneObject p = world().create_object("Walker");
    p.set_position({0, 0, 0});
    auto* walker = p.add_component<TrafficPedestrian>();
    walker->wander_radius = 10.0f;
    walker->pause_min_s = walker->pause_max_s = 0.2f;
    float moved = 0.0f;
    int walks = 0;
    bool was_walking = false;
    Vec3 last = p.position();
    for (int i = 0; i < 1500; ++i) {
        // The start is taken before the frame, because the walker may already move in the frame
        // that begins a walk.
        const Vec3 from = p.position();
        frames(1, kDt);
        if (walker->walking() && !was_walking) {
            ++walks;  // a new walk: it ends within the radius (and the mesh search) of its start
            EXPECT_LE(glm::length(walker->corners().back() - from), 10.0f + 5.0f + 0.5f);
        }
        was_walking = walker->walking();
        moved += glm::length(p.position() - last);
        last = p.position();
        EXPECT_LT(std::fabs(last.y), 0.5f);  // on the mesh, on the floor
    }
    EXPECT_GE(walks, 3);
    EXPECT_GT(moved, 10.0f);
    // The loop covers 1500 × 0.02 = 30 seconds, so the summed steps cannot exceed speed times 30;
    // the 0.01 allows for rounding.
    EXPECT_LE(moved, walker->speed * 30.0f + 0.01f);
}

}  // namespace
