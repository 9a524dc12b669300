// Overlap queries answer from per-layer indexes kept beside Bullet. These tests move, relayer,
// disable and destroy colliders of every kind and check the answers against a brute-force
// look at every collider in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "PhysicsKit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBackend.h"

using namespace platform;
using physics_test::names;
using physics_test::PhysicsFixture;

namespace {

constexpr float kTolerance = 0.01f;

// Compares the indexed queries with a plain loop over the objects passed to made(). When matches()
// is used, an object with a collider that was not registered there would count as a wrong result
// if a query found it.
class LayerIndexQueries : public PhysicsFixture {
protected:
    const int enemy = Layers::by_name("Enemy");
    const int player = Layers::by_name("Player");
    const int ground = Layers::by_name("Ground");
    std::vector<SceneObject> all_;  // every object made, to look at by brute force

    // Returns its argument, so it can wrap the call that creates the object.
    SceneObject made(SceneObject o) {
        all_.push_back(o);
        return o;
    }

    /// What must be found (the collider's surface within radius − tolerance) and what may be
    /// (within radius + tolerance), by looking at every collider.
    struct Truth {
        std::vector<Collider*> must;  // by creation order
        std::set<Collider*> may;
    };
    Truth brute_sphere(const Vec3& c, float r, uint32_t mask, bool triggers) {
        Truth t;
        for (SceneObject o : all_) {
            // Destroyed objects stay in the list as empty handles and are skipped. The & 31 keeps
            // the shift within the 32 bits of the mask.
            if (!o || !o.active_in_hierarchy() || !((mask >> (o.layer() & 31)) & 1u)) continue;
            for (Collider* col : o.get_components<Collider>()) {
                if (!col->enabled() || (!triggers && col->is_trigger)) continue;
                // Zero when the closest point is the centre itself. A tiny radius can then make
                // the must limit negative, so such a collider is merely allowed.
                const float d = glm::length(col->closest_point(c) - c);
                if (d <= r + kTolerance) t.may.insert(col);
                if (d <= r - kTolerance) t.must.push_back(col);
            }
        }
        // Objects are listed by creation, but their colliders may have been added in another
        // order, so the colliders are sorted by their own number.
        std::sort(t.must.begin(), t.must.end(), [](Collider* a, Collider* b) {
            return a->creation_order() < b->creation_order();
        });
        return t;
    }

    /// Checks one capped sphere query against the brute-force answer; returns false on the
    /// first difference (described in `why`).
    bool matches(const Vec3& c, float r, uint32_t mask, size_t cap, bool triggers,
                 std::string& why) {
        // The query under test runs first, and the brute-force answer is then built from the same
        // unchanged scene.
        const auto found = physics().overlap_sphere(
            c, r, mask, cap, triggers ? QueryTriggers::Collide : QueryTriggers::Ignore);
        const Truth t = brute_sphere(c, r, mask, triggers);
        // The comma operator stores the reason and then returns false. The same form is used
        // throughout this method.
        if (found.size() > cap) return why = "more than the cap", false;
        // Each result must be allowed by brute force, and the creation numbers must rise strictly,
        // which also rules out duplicates.
        for (size_t i = 0; i < found.size(); ++i) {
            if (!t.may.count(found[i]))
                return why = "found " + found[i]->object().name() + ", which does not touch", false;
            if (i && found[i - 1]->creation_order() >= found[i]->creation_order())
                return why = "not in creation order", false;
        }
        // Everything that surely touches and comes before the last result (or everything,
        // when the cap was not reached) must be there.
        if (cap == 0) return found.empty() || (why = "found something with a cap of 0", false);
        // A full result may leave out colliders created after its last entry, but none before it.
        // With cap 3 and results numbered 4, 9 and 12, a touching collider numbered 10 is an error
        // and one numbered 15 is not. A result below the cap must be complete, hence the largest
        // number. A cap of 0 has returned above, so back() is never called on an empty list here.
        const uint32_t last = found.size() == cap ? found.back()->creation_order() : UINT32_MAX;
        for (Collider* m : t.must)
            if (m->creation_order() <= last &&
                std::find(found.begin(), found.end(), m) == found.end())
                return why = "missed " + m->object().name(), false;
        // The box query lies between the spheres inside and around it.
        if (cap == Physics::kUnlimited) {
            // The half extents of the box. Its shortest side is 0.5 r, so a sphere of that radius
            // fits inside, and its corners lie about 1.05 r from the centre. For r = 10 the half
            // extents are 6, 5 and 7, the inner sphere has radius 5 and the outer one about 10.5.
            const Vec3 h(r * 0.6f, r * 0.5f, r * 0.7f);
            const auto q = triggers ? QueryTriggers::Collide : QueryTriggers::Ignore;
            const auto box = physics().overlap_box(c, h, mask, Physics::kUnlimited, q);
            const auto inner = physics().overlap_sphere(c, r * 0.5f, mask, Physics::kUnlimited, q);
            const auto outer = physics().overlap_sphere(c, glm::length(h) + kTolerance, mask,
                                                        Physics::kUnlimited, q);
            for (Collider* i : inner)
                if (std::find(box.begin(), box.end(), i) == box.end())
                    return why = "box missed " + i->object().name(), false;
            for (Collider* b : box)
                if (std::find(outer.begin(), outer.end(), b) == outer.end())
                    return why = "box found " + b->object().name() + " beyond it", false;
        }
        return true;
    }
};

// Builds a mixed random scene, then for 14 rounds changes it and queries it twice: once after a
// step, and once right after code has moved things with no step between.
TEST_F(LayerIndexQueries, RandomScenesAnswerLikeBruteForce) {
    // A fixed seed, so a failing round and query can be repeated. The order of the random calls
    // matters: adding one changes the rest of the scene.
    std::mt19937 rng(20261223);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    // Picks from 0 to n - 1, so it can index an array of n entries directly.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const int layers[] = {0, enemy, player, ground};
    auto random_layer = [&] { return layers[pick(4)]; };
    auto spot = [&] { return Vec3(uni(-60.0f, 60.0f), uni(0.0f, 8.0f), uni(-60.0f, 60.0f)); };

    made(box("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(300.0f, 1.0f, 300.0f), ground));
    std::vector<SceneObject> statics, bodies, controllers;
    // The number is used just for the name. The kind, size, layer and pose are drawn at random.
    auto add_static = [&](int i) {
        SceneObject o = made(world().create_object("S" + std::to_string(i)));
        o.set_layer(random_layer());
        o.set_position(spot());
        // Turned on three axes, so boxes and capsules do not line up with the world axes.
        o.set_euler_angles(Vec3(uni(0, 90), uni(0, 360), uni(0, 90)));
        switch (pick(5)) {
            case 0:
                o.add_component<BoxCollider>()->size =
                    Vec3(uni(0.2f, 4), uni(0.2f, 4), uni(0.2f, 4));
                break;
            case 1:
                o.add_component<SphereCollider>()->radius = uni(0.2f, 3.0f);
                break;
            case 2: {
                auto* c = o.add_component<CapsuleCollider>();
                c->radius = uni(0.2f, 1.0f);
                c->height = uni(2.0f, 5.0f);
                c->direction = pick(3);
                break;
            }
            case 3:  // huge: spans many cells
                o.add_component<BoxCollider>()->size = Vec3(uni(30, 90), 1.0f, uni(30, 90));
                break;
            default: {
                auto* s = o.add_component<SphereCollider>();
                s->radius = uni(0.5f, 2.0f);
                // Makes the queries that ignore triggers differ from those that include them.
                s->is_trigger = true;
                break;
            }
        }
        // Keeps a handle even if the object is destroyed later, so users of this list must check
        // it first.
        statics.push_back(o);
    };
    for (int i = 0; i < 260; ++i) add_static(i);
    // Far outside where everything else is: still found.
    for (int i = 0; i < 3; ++i)
        made(box("Far" + std::to_string(i), Vec3(1e5f * (i + 1), 0.0f, -3e5f), Vec3(2.0f), enemy));
    for (int i = 0; i < 40; ++i) {
        // Started 10 higher than the static spots, so the bodies are falling while the early
        // rounds query them.
        Rigidbody* rb = ball("B" + std::to_string(i), spot() + Vec3(0, 10, 0), uni(0.3f, 1.0f));
        made(rb->object()).set_layer(random_layer());
        // Five of the forty bodies get these children. Each child collider has to answer for its
        // own layer, not for the layer of the body that carries it.
        if (i % 8 == 0) {  // a body carrying a collider on another layer and a trigger
            SceneObject arm = made(world().create_object("Arm" + std::to_string(i)));
            arm.set_parent(rb->object(), false);
            arm.set_position(rb->object().position() + Vec3(1.5f, 0, 0));
            arm.set_layer(enemy);
            arm.add_component<BoxCollider>()->size = Vec3(1.0f);
            SceneObject sense = made(world().create_object("Sense" + std::to_string(i)));
            sense.set_parent(rb->object(), false);
            sense.set_layer(player);
            auto* t = sense.add_component<SphereCollider>();
            t->radius = 2.0f;
            t->is_trigger = true;
        }
        bodies.push_back(rb->object());
    }
    for (int i = 0; i < 6; ++i) {
        SceneObject o = made(world().create_object("C" + std::to_string(i)));
        o.set_layer(player);
        o.set_position(Vec3(uni(-40, 40), 1.2f, uni(-40, 40)));
        o.add_component<CharacterController>();
        controllers.push_back(o);
    }
    // A flat 8 by 8 square made of two triangles, so a collider with no thickness is among the
    // things to find.
    SceneObject plate = made(world().create_object("Plate"));
    plate.set_position(Vec3(10.0f, 3.0f, 10.0f));
    plate.add_component<MeshCollider>()->set_mesh(
        {{-4.0f, 0.0f, -4.0f}, {4.0f, 0.0f, -4.0f}, {4.0f, 0.0f, 4.0f}, {-4.0f, 0.0f, 4.0f}},
        {0, 2, 1, 0, 3, 2});

    // Counts the queries that passed. ASSERT_TRUE inside the lambda leaves the lambda but not the
    // test, so after a failure the later rounds still run and the total falls short.
    int checked = 0;
    auto check_round = [&](const char* when, int round) {
        for (int q = 0; q < 60; ++q) {
            // The first query of each round aims at Far1, which stands at (2e5, 0, -3e5), far
            // outside the rest of the scene. The others use random spots.
            const Vec3 c = q == 0 ? Vec3(2e5f, 0.0f, -3e5f) : spot();
            const float r = q == 0 ? 1.5f : uni(0.0f, 25.0f);
            // One query in three asks for all layers and the rest for a single random one.
            const uint32_t mask = pick(3) == 0 ? Layers::kAll : (1u << random_layer());
            const size_t caps[] = {Physics::kUnlimited, 1, 5, 0};
            const size_t cap = caps[pick(4)];
            std::string why;
            ASSERT_TRUE(matches(c, r, mask, cap, pick(2) == 0, why))
                << why << " (" << when << ", round " << round << ", query " << q << ")";
            ++checked;
        }
    };

    // Takes in the new objects before the first round makes its changes.
    steps(1);
    for (int round = 0; round < 14; ++round) {
        // Changes seen from the next step on: layers, enabled, alive, new colliders.
        for (int k = 0; k < 12; ++k) {
            // The same object can be picked again in a later round, after it was destroyed.
            SceneObject o = statics[pick(static_cast<int>(statics.size()))];
            if (!o) continue;
            switch (pick(4)) {
                case 0:
                    o.set_layer(random_layer());
                    break;
                case 1:
                    o.get_component<Collider>()->set_enabled(
                        !o.get_component<Collider>()->enabled());
                    break;
                case 2:
                    world().destroy(o);
                    break;
                default:
                    // Names stay unique: a round uses at most 12 of its 20 numbers, so round 2
                    // ends at 1051 and round 3 starts at 1060.
                    add_static(1000 + round * 20 + k);
                    break;
            }
        }
        // Acts in rounds 1, 4, 7, 10 and 13. The even ones switch a random body off and the odd
        // ones switch one on, which may be on already.
        if (round % 3 == 1) bodies[pick(static_cast<int>(bodies.size()))].set_active(round % 2);
        // Some colliders roam (moved by code every frame): small steps and jumps across the
        // level. Queries see them at once while they keep moving; long-resting geometry moved
        // between two queries needs sync_transforms (Queries_test).
        auto roam = [&] {
            // The first 40 statics move on each call, which keeps them in the group of recent
            // movers. Those with k divisible by 3 jump anywhere and the others drift by up to 2 on
            // x and z.
            for (int k = 0; k < 40; ++k)
                if (SceneObject o = statics[k])
                    o.set_position(k % 3 ? o.position() + Vec3(uni(-2, 2), 0, uni(-2, 2)) : spot());
        };
        roam();
        steps(1);
        check_round("after a step", round);
        // From here to the query no step runs, so the answers must already reflect these moves,
        // the moved body and the controllers' own moves.
        roam();
        bodies[pick(static_cast<int>(bodies.size()))].set_position(spot() + Vec3(0, 5, 0));
        for (SceneObject c : controllers)
            c.get_component<CharacterController>()->move(Vec3(uni(-3, 3), -0.1f, uni(-3, 3)));
        check_round("moved by code", round);
    }
    // 14 rounds with two checks of 60 queries each: 1680.
    EXPECT_EQ(checked, 14 * 2 * 60);
    // The scene was big enough to exercise the grids.
    EXPECT_TRUE(physics_detail::backend_of(physics()).layer_index(enemy).has_grid());
    EXPECT_TRUE(physics_detail::backend_of(physics()).layer_index(0).has_grid());
}

TEST_F(LayerIndexQueries, SweepsAcrossCellsAndHugeCollidersAnswerLikeBruteForce) {
    // A lattice (items on every cell boundary the grid may pick) plus colliders far bigger
    // than a cell; small queries swept in fine steps across it.
    for (int i = 0; i < 400; ++i)
        made(sphere("L" + std::to_string(i), Vec3((i % 20) * 2.0f, 0.0f, (i / 20) * 2.0f), 0.5f,
                    enemy));
    // Covers x from 2 to 38 just below the lattice, so it must be found from places far from its
    // centre.
    made(box("Slab", Vec3(20.0f, -1.0f, 20.0f), Vec3(36.0f, 0.5f, 3.0f), enemy));
    made(box("Pillar", Vec3(7.0f, 0.0f, 31.0f), Vec3(0.5f, 40.0f, 0.5f), enemy));
    // Turned after it was made, and this test runs no step, so the queries have to take the turn
    // into account.
    SceneObject wall = made(box("Wall", Vec3(30.0f, 0.0f, 10.0f), Vec3(0.4f, 4.0f, 30.0f), enemy));
    wall.set_euler_angles(Vec3(0.0f, 30.0f, 0.0f));
    ASSERT_TRUE(physics_detail::backend_of(physics()).layer_index(enemy).has_grid());
    int queries = 0;
    // Each radius sweeps about 84 positions along three paths: along x, along z and along the
    // diagonal. That makes about 756 queries, hence the lower bound of 700. A stride of 0.53 does
    // not fit the lattice spacing of 2, so the centres fall at changing offsets.
    for (float r : {0.3f, 1.0f, 2.7f})
        for (float t = -3.0f; t <= 41.0f; t += 0.53f) {
            for (const Vec3& c : {Vec3(t, 0.2f, 13.1f), Vec3(7.9f, -0.6f, t), Vec3(t, 0.0f, t)}) {
                std::string why;
                ASSERT_TRUE(matches(c, r, 1u << enemy, Physics::kUnlimited, true, why))
                    << why << " at " << c.x << ", " << c.y << ", " << c.z << " r " << r;
                ++queries;
            }
        }
    EXPECT_GT(queries, 700);
}

TEST_F(LayerIndexQueries, MovedCollidersAndBodiesAreFoundWhereTheyAreNow) {
    // Enough on the layer for a grid, so moves cross its cells and leave its area.
    for (int i = 0; i < 100; ++i)
        box("Crowd" + std::to_string(i), Vec3((i % 10) * 10.0f, 0.0f, (i / 10) * 10.0f), Vec3(1.0f),
            enemy);
    // Midway between four crowd boxes that are 10 apart, so the small query around it finds
    // nothing else.
    SceneObject mover = box("Mover", Vec3(5.0f, 0.0f, 5.0f), Vec3(1.0f), enemy);
    // The queries below are masked to the enemy layer, so the floor stays out of their answers.
    floor(200.0f);
    Rigidbody* faller = ball("Faller", Vec3(55.0f, 6.0f, 55.0f));
    faller->object().set_layer(enemy);
    steps(2);
    ASSERT_TRUE(physics_detail::backend_of(physics()).layer_index(enemy).has_grid());
    const uint32_t mask = 1u << enemy;
    auto at = [&](const Vec3& c, float r = 0.6f) {
        return names(physics().overlap_sphere(c, r, mask));
    };
    using Names = std::vector<std::string>;

    EXPECT_EQ(at(Vec3(5.0f, 0.0f, 5.0f)), Names{"Mover"});
    // Moved by code every frame from now on, as a patrolling platform is (queries check what
    // moved recently before each query).
    mover.set_position(Vec3(5.0f, 0.0f, 5.01f));
    // The small move above and this step come before the table, so the mover already counts as
    // recently moved when the first same-frame query runs.
    steps(1);
    struct Move {
        Vec3 to;
        const char* what;
    };
    // The targets keep clear of the crowd, so an exact list of one name can be expected. At 1e7
    // neighbouring floats are 1 apart, as much as the box is wide, so that row works at the limit
    // of precision.
    const Move moves[] = {
        {{6.5f, 0.0f, 6.2f}, "within its cell"},
        {{47.0f, 0.0f, 61.0f}, "into another cell"},
        {{-4000.0f, 0.0f, 9000.0f}, "far outside the grid"},
        {{1e7f, -1e6f, 0.0f}, "very far"},
        {{35.0f, 0.0f, 35.0f}, "back"},
    };
    Vec3 was = mover.position();
    for (const Move& m : moves) {
        mover.set_position(m.to);
        EXPECT_EQ(at(m.to), Names{"Mover"}) << m.what << ", same frame";
        // Even the shortest move clears the old spot: the box then starts at x = 6, while the
        // query around x = 5 reaches 5.6.
        EXPECT_EQ(at(was), Names{}) << m.what << ": gone from where it was";
        steps(1);
        EXPECT_EQ(at(m.to), Names{"Mover"}) << m.what << ", after a step";
        was = m.to;
    }

    // The ball falls into a query's reach, then is thrown out of it by code.
    const Vec3 low(55.0f, 0.5f, 55.0f);
    // Eight steps have run so far, in which the ball has fallen only about 0.13 m from its height
    // of 6.
    EXPECT_EQ(at(low, 0.3f), Names{}) << "still in the air";
    // The remaining 5.4 m or so take a little over one second, and 80 steps are 1.6 s.
    steps(80);
    EXPECT_EQ(at(low, 0.3f), Names{"Faller"}) << "landed";
    faller->object().set_position(Vec3(-300.0f, 50.0f, 0.0f));
    // Asked with no step after the move, so the old place must be given up at once.
    EXPECT_EQ(at(low, 0.3f), Names{}) << "teleported away";
    EXPECT_EQ(at(Vec3(-300.0f, 50.0f, 0.0f)), Names{"Faller"});
    // A step updates the velocity before the position, so 20 steps drop the ball about 9.81 *
    // 0.0004 * 210 = 0.82 m. That is just beyond the 0.8 m at which the query's 0.3 and the ball's
    // 0.5 still touch; 19 steps would not be enough.
    steps(20);
    EXPECT_EQ(at(Vec3(-300.0f, 50.0f, 0.0f), 0.3f), Names{}) << "fell out of it";
    EXPECT_LT(faller->object().position().y, 50.0f);
    EXPECT_EQ(at(faller->object().position(), 0.3f), Names{"Faller"});
}

TEST_F(LayerIndexQueries, LayersEnabledAndDestroyedCollidersAreRespected) {
    for (int i = 0; i < 60; ++i)
        sphere("E" + std::to_string(i), Vec3(i * 3.0f, 0.0f, 0.0f), 0.5f, enemy);
    SceneObject target = sphere("Target", Vec3(0.0f, 0.0f, 5.0f), 0.5f, enemy);
    // A body with its own collider on Default and a child's on Player.
    SceneObject rig = box("Rig", Vec3(0.0f, 0.0f, 10.0f), Vec3(1.0f));
    rig.add_component<Rigidbody>()->is_kinematic = true;
    SceneObject head = sphere("Head", Vec3(0.0f, 2.0f, 10.0f), 0.5f, player);
    // Parented after being placed, and it keeps its world position: the queries below find it at
    // (0, 2, 10).
    head.set_parent(rig);
    steps(1);
    auto at = [&](const Vec3& c, uint32_t mask) {
        return names(physics().overlap_sphere(c, 0.6f, mask));
    };
    using Names = std::vector<std::string>;
    const Vec3 t(0.0f, 0.0f, 5.0f);

    EXPECT_EQ(at(Vec3(0.0f, 0.0f, 10.0f), 1u), Names{"Rig"});
    EXPECT_EQ(at(Vec3(0.0f, 2.0f, 10.0f), 1u << player), Names{"Head"});
    EXPECT_EQ(at(Vec3(0.0f, 2.0f, 10.0f), 1u), Names{}) << "the head is not on Default";
    // From y = 1 a radius of 1.2 reaches the rig's top at 0.5 and the head's bottom at 1.5. The
    // names come in creation order, the rig first.
    EXPECT_EQ(names(physics().overlap_sphere(Vec3(0.0f, 1.0f, 10.0f), 1.2f)),
              (Names{"Rig", "Head"}));
    // The body is moved without a step, and the child on another layer must be found at its new
    // place as well.
    rig.set_position(Vec3(40.0f, 0.0f, 10.0f));
    EXPECT_EQ(at(Vec3(40.0f, 2.0f, 10.0f), 1u << player), Names{"Head"}) << "moved with it";

    target.set_layer(player);
    // A layer change is taken in at the next step, so the step must come before the queries.
    steps(1);
    EXPECT_EQ(at(t, 1u << enemy), Names{});
    EXPECT_EQ(at(t, 1u << player), Names{"Target"});
    target.set_layer(enemy);
    steps(1);
    EXPECT_EQ(at(t, 1u << player), Names{});
    EXPECT_EQ(at(t, 1u << enemy), Names{"Target"});

    // Unlike the layer change, switching a collider or its object off and on and destroying it
    // must show in the very next query, so no step is run here.
    target.get_component<SphereCollider>()->set_enabled(false);
    EXPECT_EQ(at(t, Layers::kAll), Names{}) << "disabled";
    target.get_component<SphereCollider>()->set_enabled(true);
    EXPECT_EQ(at(t, Layers::kAll), Names{"Target"}) << "enabled again";
    target.set_active(false);
    EXPECT_EQ(at(t, Layers::kAll), Names{}) << "deactivated";
    target.set_active(true);
    world().destroy_immediate(target);
    EXPECT_EQ(at(t, Layers::kAll), Names{}) << "destroyed";
    head.get_component<SphereCollider>()->is_trigger = true;
    // The trigger flag is a plain field, and this call brings the physics side up to date without
    // a step.
    physics().sync_transforms();
    // The helper passes no trigger option, so this also shows that queries include triggers by
    // default. The next check asks for them to be left out.
    EXPECT_EQ(at(Vec3(40.0f, 2.0f, 10.0f), Layers::kAll), Names{"Head"}) << "now a trigger";
    EXPECT_EQ(names(physics().overlap_sphere(Vec3(40.0f, 2.0f, 10.0f), 0.6f, Layers::kAll,
                                             Physics::kUnlimited, QueryTriggers::Ignore)),
              Names{});
    // Destroying the parent takes the child and its collider along.
    world().destroy_immediate(rig);
    EXPECT_EQ(at(Vec3(40.0f, 2.0f, 10.0f), Layers::kAll), Names{}) << "with its body";
    EXPECT_EQ(at(Vec3(3.0f, 0.0f, 0.0f), 1u << enemy), Names{"E1"}) << "the rest stays";
}

TEST_F(LayerIndexQueries, CappedQueriesKeepTheLowestCreationOrders) {
    // Created in a shuffled spatial order, so the grid's order is not the creation order.
    std::mt19937 rng(5);
    std::vector<int> slots(200);
    for (int i = 0; i < 200; ++i) slots[i] = i;
    std::shuffle(slots.begin(), slots.end(), rng);
    for (int i = 0; i < 200; ++i)
        sphere("N" + std::to_string(i), Vec3((slots[i] % 20) * 2.0f, 0.0f, (slots[i] / 20) * 2.0f),
               0.5f, enemy);
    // The radius covers the whole lattice, so this uncapped answer is the full reference list for
    // the capped ones.
    const auto all = physics().overlap_sphere(Vec3(19.0f, 0.0f, 9.0f), 1000.0f, 1u << enemy);
    ASSERT_EQ(all.size(), 200u);
    ASSERT_TRUE(physics_detail::backend_of(physics()).layer_index(enemy).has_grid());
    // Covers nothing, one, a few, one short of all, and more than there are. The last must return
    // the 200 without padding.
    for (size_t cap : {size_t{0}, size_t{1}, size_t{7}, size_t{32}, size_t{199}, size_t{500}}) {
        const auto some =
            physics().overlap_sphere(Vec3(19.0f, 0.0f, 9.0f), 1000.0f, 1u << enemy, cap);
        // Each capped answer must be the exact start of the full list. Together with the rising
        // order checked at the end, this means the cap keeps the earliest created colliders and
        // not the first ones the grid happens to visit.
        EXPECT_EQ(some,
                  std::vector<Collider*>(all.begin(), all.begin() + std::min(cap, all.size())))
            << "cap " << cap;
    }
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1]->creation_order(), all[i]->creation_order());
}

}  // namespace
