/*
 * Drives the spawner CreateAI against an AIContoller whose limits and template names each test
 * chooses, on the TrafficArena fixture. A test usually creates the manager first, sets the
 * spawner's fields and then activates its object, because activation builds the pools from those
 * fields. Stepping frames then makes the spawn attempts, which turn pooled pedestrians and
 * vehicles active and raise the manager's counts. The checks read the pools, the timers and those
 * counts. Destroys land at the end of a frame, so tests step a frame before relying on one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TrafficArena.h"
#include "platform/traffic/TrafficDespawn.h"
#include "platform/traffic/TrafficDriver.h"

using namespace platform;

namespace {

// Seconds per frame. At this step a wait of 0.9 s is about 45 frames, fine enough to tell just
// before an interval from just after it.
constexpr float kDt = 0.02f;

TEST_F(TrafficArena, PedestriansStayWithinPoolAndLimitAndAFullPoolStillRaisesTheCount) {
    struct Case {
        // alive is the number of active pool entries and count is the manager's currentHumans; the
        // two part once attempts go on past a full pool.
        int pool, max, attempts, alive, count;
    };
    const Case cases[] = {
        {3, 10, 8, 3, 8},    // the pool is full after 3; each attempt still counts
        {3, 10, 12, 3, 10},  // ... until the limit
        {3, 2, 8, 2, 2},     // the limit before the pool
    };
    for (const Case& c : cases) {
        // A vehicle limit of 0 and no vehicle templates leave only pedestrians in this test.
        AIContoller& m = manager(c.max, 0, {"WalkerA", "WalkerB", "WalkerC"}, {});
        CreateAI& s = spawner();
        s.HumanpoolAmount = c.pool;
        s.EnemyInstantiateTime = 0.0f;  // an attempt every frame
        // The fields above have to be set by now: the pool is filled inside this call, as the size
        // check shows with no frame in between. Its entries start inactive.
        s.object().set_active(true);
        EXPECT_EQ(s.HumansPool.size(), 3u);
        EXPECT_EQ(live(s.HumansPool), 0);
        frames(c.attempts, kDt);
        EXPECT_EQ(live(s.HumansPool), c.alive) << c.pool << "/" << c.max;
        EXPECT_EQ(m.currentHumans, c.count) << c.pool << "/" << c.max;
        // Each case needs a fresh spawner and manager. The pooled walkers are objects of their own
        // and have to be destroyed one by one; reading s.HumansPool after destroying its owner
        // works because the destroy waits for the end of the frame stepped below.
        world().destroy(s.object());
        world().destroy(m.object());
        for (SceneObject e : s.HumansPool) world().destroy(e);
        frames(1, kDt);
    }
}

TEST_F(TrafficArena, FirstAttemptOnTheFirstFrameThenOneEveryInterval) {
    AIContoller& m = manager(10, 0, {"WalkerA", "WalkerB", "WalkerC"}, {});
    CreateAI& s = spawner();
    s.HumanpoolAmount = 3;
    s.EnemyInstantiateTime = 1.0f;
    s.object().set_active(true);
    // The first attempt has no wait before it. Then 0.02 + 0.9 = 0.92 s is still inside the 1 s
    // interval, and 0.2 s more makes 1.12 s, which holds just one further attempt.
    frames(1, kDt);
    EXPECT_EQ(m.currentHumans, 1);
    seconds(0.9f, kDt);
    EXPECT_EQ(m.currentHumans, 1);
    seconds(0.2f, kDt);
    EXPECT_EQ(m.currentHumans, 2);
    EXPECT_EQ(CreateAI::Instance.get(), &s);
}

TEST_F(TrafficArena, DestroyedPedestrianIsReplacedByTheTemplateOfItsSlot) {
    manager(10, 0, {"WalkerA", "WalkerB", "WalkerC"}, {});
    CreateAI& s = spawner();
    s.HumanpoolAmount = 3;
    s.EnemyInstantiateTime = 0.0f;
    s.object().set_active(true);
    // Every slot holds a C, whatever the random pick gave.
    for (SceneObject& e : s.HumansPool) {
        world().destroy(e);
        e = scene_manager().spawn("WalkerC", Vec3(0.0f), quat_identity());
        e.set_active(false);
    }
    frames(3, kDt);
    ASSERT_EQ(live(s.HumansPool), 3);
    // Slot 1 held a WalkerC. If the refill copied the old occupant or picked at random, the name
    // could differ from WalkerB, the template at index 1.
    world().destroy(s.HumansPool[1]);
    frames(1, kDt);  // the destroy lands at the end of this frame
    frames(1, kDt);
    // The handle was empty after the destroy, so testing true again means the slot was given a new
    // object. Slot 0 keeps its WalkerC, since only an emptied slot is rebuilt.
    ASSERT_TRUE(s.HumansPool[1]);
    EXPECT_EQ(s.HumansPool[1].name(), "WalkerB");
    EXPECT_TRUE(s.HumansPool[1].active_self());
    EXPECT_EQ(s.HumansPool[0].name(), "WalkerC");
}

TEST_F(TrafficArena, PoolLargerThanTheTemplatesIsClampedWithOneWarning) {
    AIContoller& m = manager(10, 10, {"WalkerA", "WalkerB"}, {"Car"});
    CreateAI& s = spawner();
    // Two walker templates cap the request for 5 at 2, and the single car template caps the
    // request for 3 at 1.
    s.HumanpoolAmount = 5;
    s.poolAmount = 3;
    s.createVehicles = true;
    s.object().set_active(true);
    EXPECT_EQ(s.HumansPool.size(), 2u);
    EXPECT_EQ(s.VehiclePool.size(), 1u);
    // Shown again: built anew, without a second warning and without the old hidden copies.
    s.object().set_active(false);
    s.object().set_active(true);
    // Lets the destroys of the first set land. Counted before that, the search below could find 4
    // walkers, 2 old and 2 new.
    frames(1, kDt);
    EXPECT_EQ(s.HumansPool.size(), 2u);
    // Counted through the TrafficDespawn components, with inactive objects included, because the
    // pooled copies are hidden until they are spawned.
    int copies = 0;
    for (TrafficDespawn* d : world().find_all<TrafficDespawn>(true))
        copies += d->object().name().starts_with("Walker");
    EXPECT_EQ(copies, 2);
    int warnings = 0;
    for (const LogLine& l : log_.lines())
        warnings += l.level == LogLevel::Warning && l.text.find("HumanpoolAmount 5") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "poolAmount 3"));
    (void)m;
}

TEST_F(TrafficArena, VehiclesOnlyAtNodesBetween20And100UnitsAway) {
    AIContoller& m = manager(0, 10, {}, {"Car", "Car", "Car", "Car", "Car"});
    // Each node: where it is, its collider's radius, and whether it may get a car.
    struct Spot {
        Vec3 at;
        float radius;
        bool gets;
    };
    // Distances from the origin: 15 and 19.5 are too near, 50 and 99 lie in the band, 120 is too
    // far. The node at 103 has a collider of radius 6 that reaches in to 97, yet it gets no car,
    // so it is the node's own position that counts.
    const Spot spots[] = {{{0, 0.5f, 15}, 1.0f, false},  {{0, 0.5f, 19.5f}, 1.0f, false},
                          {{50, 0.5f, 0}, 1.0f, true},   {{0, 0.5f, -99}, 1.0f, true},
                          {{-103, 0.5f, 0}, 6.0f, false}, {{0, 0.5f, 120}, 1.0f, false}};
    for (const Spot& p : spots) {
        Node& n = node(p.at, p.radius);
        n.nextNode = world().create_object("Ahead");
        n.nextNode.set_position(p.at + Vec3(0, 0, 10));
    }
    CreateAI& s = spawner();
    s.createHumans = false;
    s.createVehicles = true;
    // Five cars and a limit of 10 leave room to spare, so the 2 cars expected below come from the
    // number of nodes in the band.
    s.poolAmount = 5;
    s.vehicleInstantiateRaduis = 2.0f;
    s.object().set_active(true);
    frames(1, kDt);
    EXPECT_EQ(m.currentVehicles, 2);
    // The timer was refilled in the same frame as the pass, with no frame time taken off it yet.
    EXPECT_FLOAT_EQ(s.vehicleTimer, s.InstantiateTime - 0.0f);
    for (const Spot& p : spots) {
        bool got = false;
        // Height is left out of the distance, and 1.6 leaves room for a car's sideways shift off
        // its node.
        for (SceneObject v : s.VehiclePool)
            if (v.active_self() && glm::distance(Vec3(v.position().x, 0, v.position().z),
                                                 Vec3(p.at.x, 0, p.at.z)) < 1.6f) {
                got = true;
                EXPECT_EQ(v.name(), "AIVehicle");
                EXPECT_NEAR(v.position().y, 0.5f, 1e-3f);  // the ground under it, raised 0.5
            }
        EXPECT_EQ(got, p.gets) << p.at.x << "," << p.at.z;
    }
}

TEST_F(TrafficArena, NoNodeInTheBandLeavesTheTimerAtZeroAndANearVehicleKeepsANodeClear) {
    AIContoller& m = manager(0, 10, {}, {"Car", "Car"});
    Node& n = node({0, 0.5f, 50});
    n.nextNode = world().create_object("Ahead");
    SceneObject parked = world().create_object("Parked");
    // The tag and the collider are what make this object count as a vehicle. It stands 5 from the
    // node, inside the clear radius of 8 set below.
    parked.set_tag("Vehicle");
    parked.set_position({5, 0.5f, 50});
    parked.add_component<BoxCollider>();
    CreateAI& s = spawner();
    s.createHumans = false;
    s.createVehicles = true;
    s.poolAmount = 2;
    s.vehicleInstantiateRaduis = 8.0f;
    s.object().set_active(true);
    frames(1, kDt);
    EXPECT_EQ(m.currentVehicles, 0);  // the node is not clear
    EXPECT_GT(s.vehicleTimer, 0.0f);  // but it qualified: the pass is over
    // With the parked vehicle gone the node is clear, but the spawner acts only when its timer has
    // run out, hence the wait.
    world().destroy(parked);
    seconds(1.1f, kDt);
    EXPECT_EQ(m.currentVehicles, 1);

    n.object().set_position({0, 0.5f, 10});  // too near now
    // Forces a pass on the next frame. The only node is now 10 away, under the minimum of 20, so
    // nothing qualifies and the timer is left at exactly zero instead of being refilled.
    s.vehicleTimer = 0.0f;
    frames(1, kDt);
    EXPECT_EQ(s.vehicleTimer, 0.0f);
}

TEST_F(TrafficArena, DriverIsSetUpByItsStatusAndTheNodesMode) {
    // One row for each way a driver can be set up. A two-way node draws the side at random, so its
    // two rows share the same node and car and differ in the expected randomWay.
    struct Case {
        const char* mode;
        const char* car;
        int way;  // expected randomWay, 0 none
        const char* state;
        bool next_is_next;  // else previousNode (or the spawner, chasing)
        bool faces_next;
        float shift_min, shift_max;  // sideways, in the vehicle's own x after facing
    };
    const Case cases[] = {
        {"OneWay", "Car", 0, "PreviousPoint", true, true, -1.5f, 1.5f},
        {"TwoWay", "Car", 1, "NextPoint", true, false, 3.0f, 3.0f},
        {"TwoWay", "Car", 2, "PreviousPoint", false, true, 3.0f, 3.0f},
        {"OneWay", "ChaseCar", 0, nullptr, false, true, -1.5f, 1.5f},
    };
    // Rounds repeat because the side cannot be chosen from here. A draw that does not match the
    // row is skipped, and a row is dropped once its side has been seen 3 times; index 0 stays
    // unused.
    int seen_ways[3] = {0, 0, 0};
    for (int round = 0; round < 12; ++round)
        for (const Case& c : cases) {
            if (c.way && seen_ways[c.way] >= 3) continue;
            AIContoller& m = manager(0, 10, {}, {c.car});
            const Vec3 at{0, 0.5f, 50};
            Node& n = node(at, 1.0f, c.mode);
            // With a width of 3, a one-way car lands anywhere within half of it, -1.5 to 1.5,
            // while a two-way car sits the full 3 to its own right.
            n.widthDistance = 3.0f;
            n.nextNode = world().create_object("Next");
            // The next node lies along +x and the previous one along +z. Being at right angles,
            // they make the dot product below 1 for the node the car faces and 0 for the other.
            n.nextNode.set_position(at + Vec3(10, 0, 0));
            n.previousNode = world().create_object("Previous");
            n.previousNode.set_position(at + Vec3(0, 0, 10));
            CreateAI& s = spawner();
            s.createHumans = false;
            s.createVehicles = true;
            s.poolAmount = 1;
            s.object().set_active(true);
            frames(1, kDt);
            ASSERT_EQ(m.currentVehicles, 1);
            SceneObject v = s.VehiclePool[0];
            auto* d = v.get_component<TrafficDriver>();
            if (!c.way || d->randomWay == c.way) {
                if (c.way) ++seen_ways[c.way];
                EXPECT_EQ(d->currentNode, n.object());
                const bool chase = d->status == DriverStatus::ChasePlayer;
                // A chasing driver heads for the spawner's object, whatever the node links to.
                EXPECT_EQ(d->nextNode, chase ? s.object() : c.next_is_next ? n.nextNode : n.previousNode);
                if (c.state) {
                    EXPECT_EQ(d->state, c.state);
                }
                if (c.way) {
                    EXPECT_EQ(d->direction, c.way == 1 ? TravelDirection::Left : TravelDirection::Right);
                }
                const Vec3 facing = c.faces_next ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
                EXPECT_NEAR(glm::dot(v.forward(), facing), 1.0f, 1e-4f) << c.mode << " " << c.way;
                // Using the car's own height cancels the vertical part, and projecting on its
                // right vector gives the sideways offset whichever way it faces.
                const float shift = glm::dot(v.position() - Vec3(at.x, v.position().y, at.z), v.right());
                EXPECT_GE(shift, c.shift_min - 1e-3f);
                EXPECT_LE(shift, c.shift_max + 1e-3f);
            }
            // The node and the pooled car go too, so the next row finds no second node to spawn at
            // and no car blocking its own.
            world().destroy(s.object());
            world().destroy(m.object());
            world().destroy(n.object());
            world().destroy(v);
            frames(1, kDt);
        }
    EXPECT_EQ(seen_ways[1], 3);
    EXPECT_EQ(seen_ways[2], 3);
}

TEST_F(TrafficArena, TakesTheManagerWhenItFirstFindsIt) {
    CreateAI& s = spawner();
    s.HumanpoolAmount = 2;
    s.EnemyInstantiateTime = 0.0f;
    s.object().set_active(true);  // shown from the load, before the AI root
    frames(5, kDt);
    EXPECT_TRUE(s.HumansPool.empty());
    EXPECT_FALSE(s.AICScript);
    AIContoller& m = manager(10, 0, {"WalkerA", "WalkerB"}, {});
    // One frame is enough to take the manager, build the pool and make the first attempt.
    frames(1, kDt);
    EXPECT_EQ(s.AICScript.get(), &m);
    EXPECT_EQ(s.HumansPool.size(), 2u);
    EXPECT_EQ(m.currentHumans, 1);
}

TEST_F(TrafficArena, DisablingDestroysWhatIsOutAndTheCountsComeDown) {
    AIContoller& m = manager(10, 10, {"WalkerA", "WalkerB", "WalkerC"}, {"Car", "Car"});
    Node& n = node({0, 0.5f, 50});
    n.nextNode = world().create_object("Ahead");
    CreateAI& s = spawner();
    s.HumanpoolAmount = 3;
    s.poolAmount = 2;
    s.createVehicles = true;
    s.EnemyInstantiateTime = 0.0f;
    s.object().set_active(true);
    // With no interval, two frames bring out two of the three walkers and leave slot 2 inactive.
    frames(2, kDt);
    ASSERT_EQ(live(s.HumansPool), 2);
    ASSERT_EQ(live(s.VehiclePool), 1);
    const SceneObject hidden = s.HumansPool[2];
    // Disables the component alone. The frame after it lets the destroys land, and with them the
    // counts fall to zero.
    s.set_enabled(false);
    frames(1, kDt);
    EXPECT_FALSE(s.HumansPool[0]);
    EXPECT_FALSE(s.HumansPool[1]);
    EXPECT_TRUE(hidden);  // inactive entries stay
    EXPECT_EQ(live(s.VehiclePool), 0);
    EXPECT_EQ(m.currentHumans, 0);
    EXPECT_EQ(m.currentVehicles, 0);
}

}  // namespace
