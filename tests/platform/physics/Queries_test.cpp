/*
 * Checks what overlap, ray and line queries return: which colliders, in what order, at what
 * distance, and how soon they notice changes made by code. The tests place shapes at known
 * distances and mostly query without stepping first, so new and moved objects must be visible at
 * once. Steps are run where a test needs objects that have come to rest, or fields that are picked
 * up over time. Expected distances follow from centre minus half size or radius, so moving a shape
 * means working out its numbers again.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsKit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

using namespace platform;
using physics_test::names;
using physics_test::PhysicsFixture;

namespace {

class Queries : public PhysicsFixture {
protected:
    // These are layer indices, which the builders take as they are; a query mask needs the bit, 1u
    // << enemy.
    const int enemy = Layers::by_name("Enemy");
    const int player = Layers::by_name("Player");
};

// The radii fall between the noted surface distances, so each larger sphere takes in more names. B
// comes before A in the results although A is nearer, which shows that the order is that of
// creation and not of distance.
TEST_F(Queries, OverlapsRespectMaskRadiusAndCreationOrder) {
    // Created in this order; each name's surface is at the distance noted from the origin.
    box("B", Vec3(2.0f, 0.0f, 0.0f), Vec3(1.0f));      // 1.5
    // The centre is 1 unit away and the radius 0.25, hence 0.75: a query of 0.7 misses it and one
    // of 1.0 finds it.
    sphere("A", Vec3(1.0f, 0.0f, 0.0f), 0.25f);        // 0.75
    sphere("E", Vec3(0.0f, 0.0f, 3.0f), 0.5f, enemy);  // 2.5
    SceneObject p = world().create_object("P");        // 2.5
    p.set_layer(player);
    p.set_position(Vec3(-3.0f, 0.0f, 0.0f));
    p.add_component<CapsuleCollider>()->height = 3.0f;
    // The trigger's surface is at 1.5, the same as B's. It is listed under UseGlobal and drops out
    // under Ignore.
    sphere("T", Vec3(0.0f, -2.0f, 0.0f), 0.5f).get_component<SphereCollider>()->is_trigger = true;
    sphere("Far", Vec3(50.0f, 0.0f, 0.0f), 0.5f);

    struct Case {
        float radius;
        uint32_t mask;
        size_t max;
        QueryTriggers triggers;
        std::vector<std::string> expected;
    };
    const uint32_t all = Layers::kAll;
    const Case cases[] = {
        {0.7f, all, Physics::kUnlimited, QueryTriggers::UseGlobal, {}},
        {1.0f, all, Physics::kUnlimited, QueryTriggers::UseGlobal, {"A"}},
        {2.0f, all, Physics::kUnlimited, QueryTriggers::UseGlobal, {"B", "A", "T"}},
        {2.6f, all, Physics::kUnlimited, QueryTriggers::UseGlobal, {"B", "A", "E", "P", "T"}},
        {2.6f,
         Layers::mask({"Enemy", "Player"}),
         Physics::kUnlimited,
         QueryTriggers::UseGlobal,
         {"E", "P"}},
        {2.6f, all, Physics::kUnlimited, QueryTriggers::Ignore, {"B", "A", "E", "P"}},
        {2.6f, all, 2, QueryTriggers::UseGlobal, {"B", "A"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(physics().overlap_sphere(Vec3(0.0f), c.radius, c.mask, c.max, c.triggers)),
                  c.expected)
            << "radius " << c.radius << " mask " << c.mask;

    // The second argument holds half extents: 1.6 along x passes B's face at 1.5. The box reaches
    // just as far the other way, but P begins at -2.5.
    EXPECT_EQ(names(physics().overlap_box(Vec3(0.0f), Vec3(1.6f, 0.1f, 0.1f))),
              (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(names(physics().overlap_box(Vec3(0.0f), Vec3(0.1f, 0.1f, 2.6f))),
              (std::vector<std::string>{"E"}));
    // Without the mask this flat box would also touch A, B and P; the layer bit leaves E.
    EXPECT_EQ(names(physics().overlap_box(Vec3(0.0f), Vec3(2.6f, 0.1f, 2.6f), 1u << enemy)),
              (std::vector<std::string>{"E"}));
}

// The bounds of a turned box hold large empty corners, so a query that stopped at the bounds would
// report R at both points.
TEST_F(Queries, OverlapsTestTheShapeNotItsBoundingBox) {
    // A long thin box turned 45 degrees: its axis runs along (1, 0, -1).
    SceneObject r = box("R", Vec3(0.0f, 10.0f, 0.0f), Vec3(4.0f, 0.2f, 0.2f));
    r.set_euler_angles(Vec3(0.0f, 45.0f, 0.0f));
    // Both points are about 1.41 from the centre. The first lies on the long axis, inside the half
    // length of 2; the second lies square to it, about 1.3 from the surface and so out of reach of
    // a 0.3 sphere.
    const Vec3 on(1.0f, 10.0f, -1.0f), off(1.0f, 10.0f, 1.0f);  // both inside its bounds
    ASSERT_TRUE(r.get_component<BoxCollider>()->bounds().contains(off));
    EXPECT_EQ(names(physics().overlap_sphere(on, 0.3f)), (std::vector<std::string>{"R"}));
    EXPECT_TRUE(physics().overlap_sphere(off, 0.3f).empty());
    EXPECT_EQ(names(physics().overlap_box(on, Vec3(0.2f))), (std::vector<std::string>{"R"}));
    EXPECT_TRUE(physics().overlap_box(off, Vec3(0.2f)).empty());
}

// All rays start at the origin, and each direction has its own shapes, so a case can change the
// mask, length or trigger rule without others getting in the way. Along +x, +z and -z a second box
// stands behind the first, to be found once the first is filtered out.
TEST_F(Queries, RaysAndLinesReportTheNearestHit) {
    box("Wall", Vec3(5.0f, 0.0f, 0.0f), Vec3(2.0f));  // near face at x = 4
    box("Back", Vec3(8.0f, 0.0f, 0.0f), Vec3(2.0f), enemy);
    box("Hidden", Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f), Layers::by_name("Ignore Raycast"));
    box("Shown", Vec3(0.0f, 0.0f, 8.0f), Vec3(2.0f));
    sphere("Glass", Vec3(0.0f, 0.0f, -3.0f), 0.5f).get_component<SphereCollider>()->is_trigger =
        true;
    box("Door", Vec3(0.0f, 0.0f, -6.0f), Vec3(2.0f));
    SceneObject ground = world().create_object("Ground");
    ground.set_position(Vec3(0.0f, -20.0f, 0.0f));
    // Both triangles are wound to face up, the side that the downward ray meets; the expected
    // normal is +y.
    ground.add_component<MeshCollider>()->set_mesh(
        {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, {-5.0f, 0.0f, 5.0f}},
        {0, 2, 1, 0, 3, 2});

    struct Case {
        const char* what;
        Vec3 dir;
        float max;
        uint32_t mask;
        QueryTriggers triggers;
        const char* expected;  // "" for no hit
        float distance;
        Vec3 normal;
    };
    const uint32_t rays = Physics::kDefaultRaycastLayers;
    const Case cases[] = {
        {"the near face",
         {1, 0, 0},
         Physics::kInfinity,
         rays,
         QueryTriggers::UseGlobal,
         "Wall",
         4.0f,
         {-1, 0, 0}},
        {"short of it", {1, 0, 0}, 3.9f, rays, QueryTriggers::UseGlobal, "", 0.0f, {}},
        {"masked to what is behind",
         {1, 0, 0},
         100.0f,
         1u << enemy,
         QueryTriggers::UseGlobal,
         "Back",
         7.0f,
         {-1, 0, 0}},
        {"Ignore Raycast is skipped by default",
         {0, 0, 1},
         100.0f,
         rays,
         QueryTriggers::UseGlobal,
         "Shown",
         7.0f,
         {0, 0, -1}},
        {"unless the mask asks for it",
         {0, 0, 1},
         100.0f,
         Layers::kAll,
         QueryTriggers::UseGlobal,
         "Hidden",
         4.0f,
         {0, 0, -1}},
        {"a trigger is hit",
         {0, 0, -1},
         100.0f,
         rays,
         QueryTriggers::UseGlobal,
         "Glass",
         2.5f,
         {0, 0, 1}},
        {"unless triggers are ignored",
         {0, 0, -1},
         100.0f,
         rays,
         QueryTriggers::Ignore,
         "Door",
         5.0f,
         {0, 0, 1}},
        {"a triangle mesh",
         {0, -1, 0},
         100.0f,
         rays,
         QueryTriggers::UseGlobal,
         "Ground",
         20.0f,
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = physics().raycast(Vec3(0.0f), c.dir, c.max, c.mask, hit, c.triggers);
        // An empty expected name means a miss, so its first character tells whether a hit is due.
        EXPECT_EQ(got, c.expected[0] != 0) << c.what;
        // The hit's fields are compared only when a hit was both found and expected; a mismatch
        // has already been reported above.
        if (!got || !c.expected[0]) continue;
        EXPECT_EQ(hit.object.name(), c.expected) << c.what;
        EXPECT_EQ(hit.collider.object(), hit.object) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        // Works because the ray starts at the origin and the directions have length one, so the
        // hit point is simply direction times distance.
        EXPECT_NEAR(glm::length(hit.point - c.dir * c.distance), 0.0f, 1e-3f) << c.what;
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f) << c.what;
    }

    RaycastHit hit;
    // The line ends at x = 3, one unit short of the wall's face at 4. A line is bounded by its end
    // point, unlike a ray with the default length.
    EXPECT_FALSE(physics().linecast(Vec3(0.0f), Vec3(3.0f, 0.0f, 0.0f), hit));
    ASSERT_TRUE(physics().linecast(Vec3(0.0f), Vec3(10.0f, 0.0f, 0.0f), hit));
    EXPECT_EQ(hit.object.name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // Coming from x = 10, the ray meets the far face of Back at 9; the mask keeps Wall out of the
    // result.
    ASSERT_TRUE(physics().linecast(Vec3(10.0f, 0.0f, 0.0f), Vec3(0.0f), 1u << enemy, hit));
    EXPECT_EQ(hit.object.name(), "Back");
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-3f) << "from the far side the normal faces +x";
}

TEST_F(Queries, RaysStartingOrEndingAHairFromAShapeStillHitIt) {
    // A shot moves in steps of a frame; a step that ends a millimetre short of an enemy starts the
    // next one there, and one that ends a millimetre inside it is the step that should hit.
    // Bullet's own ray test misses both (a box up to about 1 cm), and the shot went through an
    // enemy that stood still, every time.
    SceneObject capsule = world().create_object("Capsule");
    capsule.set_position(Vec3(-16.8f, 0.1f, -47.7f));
    auto* c = capsule.add_component<CapsuleCollider>();
    c->radius = 0.6f;
    c->height = 2.2f;
    // Lifts the capsule so that its middle is at y = 1.2. With height 2.2 and radius 0.6 the
    // straight part runs from 0.7 to 1.7, and the aim height of 1.48 below stays on it.
    c->center = Vec3(0.0f, 1.1f, 0.0f);
    sphere("Sphere", Vec3(10.0f, 1.2f, 0.0f), 0.5f);
    box("Box", Vec3(-10.0f, 1.2f, 0.0f), Vec3(1.0f));
    struct Shape {
        const char* name;
        Vec3 centre;
    };
    // Aim points, not exact centres: the capsule and box ones are shifted a little so that the
    // rays do not run through the middle. The shapes stand far enough apart that a ray of 1.94
    // cannot reach a neighbour.
    const Shape shapes[] = {{"Capsule", {-16.8f, 1.48f, -47.7f}},
                            {"Sphere", {10.0f, 1.2f, 0.0f}},
                            {"Box", {-10.0f, 1.3f, 0.1f}}};
    const float gaps[] = {0.0003f, 0.001f, 0.002f, 0.005f, 0.013f, 0.03f};
    // Three shapes, 24 directions and six gaps. Turning in steps of 15 degrees meets the box
    // square on, at a slant and near its edges.
    for (const Shape& shape : shapes)
        for (int deg = 0; deg < 360; deg += 15) {
            const float a = glm::radians(static_cast<float>(deg));
            const Vec3 dir(std::cos(a), 0.0f, std::sin(a));
            // Where a short ray from just outside meets the surface (longer rays are coarser).
            RaycastHit surface;
            // One unit back is outside every shape, since even the box's farthest corner is about
            // 0.78 from its aim point. The surface is measured with a ray so that the gaps below
            // are relative to what the queries themselves report.
            ASSERT_TRUE(physics().linecast(shape.centre - dir * 1.0f, shape.centre, Layers::kAll,
                                           surface));
            ASSERT_EQ(surface.object.name(), shape.name);
            for (float gap : gaps) {
                // Stands the given gap outside the surface, on the same line, so the expected
                // distance is the gap itself.
                const Vec3 from = surface.point - dir * gap;
                RaycastHit hit;
                ASSERT_TRUE(physics().linecast(from, from + dir * 1.94f, Layers::kAll, hit))
                    << shape.name << " at " << deg << " degrees, " << gap << " outside";
                EXPECT_EQ(hit.object.name(), shape.name);
                // Bullet's hit points on a slanted box face are good to a few millimetres.
                EXPECT_NEAR(hit.distance, gap, 5e-3f) << shape.name << " " << deg << " " << gap;
                // The step before it, ending that hair inside the shape, hits it too...
                const Vec3 end = surface.point + dir * gap;
                ASSERT_TRUE(physics().linecast(end - dir * 1.94f, end, Layers::kAll, hit))
                    << shape.name << " at " << deg << " degrees, ending " << gap << " inside";
                EXPECT_EQ(hit.object.name(), shape.name);
                // ... and one ending clearly short of it (beyond the 1 cm a ray's ends may be
                // out by) does not.
                if (gap >= 0.03f) {
                    // Of the gaps listed, 0.03 alone gets here. The smaller ones are close to or
                    // within the allowed error at a ray's end, where a hit may be reported.
                    EXPECT_FALSE(physics().linecast(from - dir * 1.94f, from, Layers::kAll, hit))
                        << shape.name << " at " << deg << " degrees, ending " << gap << " short";
                }
            }
        }
    // A ray from inside a shape (deeper than that centimetre) still does not see that shape.
    for (float depth : {0.03f, 0.3f}) {
        const Vec3 from(-10.0f + 0.5f - depth, 1.2f, 0.0f);  // inside the box's +x face
        RaycastHit hit;
        // A length of 5 cannot reach the sphere, whose near surface is at x = 9.5, so a hit here
        // could only be the box the ray starts in.
        EXPECT_FALSE(physics().raycast(from, Vec3(1, 0, 0), 5.0f, Layers::kAll, hit))
            << depth << " inside: " << hit.object.name();
        // ... but sees what lies behind it.
        ASSERT_TRUE(physics().raycast(from, Vec3(1, 0, 0), 30.0f, Layers::kAll, hit)) << depth;
        EXPECT_EQ(hit.object.name(), "Sphere");
        // The sphere's near surface is at 9.5. From 0.03 inside the box's face at -9.5 the ray
        // starts at -9.53, which gives 19.03.
        EXPECT_NEAR(hit.distance, 10.0f - 0.5f - from.x, 1e-3f);
    }
}

// A hit holds handles to the collider and body, so tests and callers can keep it past the frame
// and ask whether its target still exists.
TEST_F(Queries, RayReportsTheBodyOfWhatItHits) {
    Rigidbody* rb = ball("Ball", Vec3(0.0f, 0.0f, 4.0f));
    rb->use_gravity = false;
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(Vec3(0.0f), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.rigidbody.get(), rb);
    // The plain pointer rb is used for the last time here; after this the hit's handles are what
    // can still be read.
    world().destroy_immediate(rb->object());
    EXPECT_EQ(hit.collider.get(), nullptr) << "a kept hit reads none once its collider is gone";
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
}

// Moves objects by their transforms after a long rest and queries with no step between, so an
// answer from the last simulated position would be wrong.
TEST_F(Queries, QueriesSeeObjectsMovedByCodeThisFrame) {
    SceneObject mover = box("Mover", Vec3(0.0f), Vec3(1.0f));
    Rigidbody* ball = this->ball("Ball", Vec3(0.0f, 50.0f, 0.0f));
    ball->use_gravity = false;
    // Gravity is off for the ball, so two seconds of steps leave it in place.
    steps(100);  // long at rest

    mover.set_position(Vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(names(physics().overlap_sphere(Vec3(10.0f, 0.0f, 0.0f), 0.1f)),
              (std::vector<std::string>{"Mover"}));
    // The old place must be empty as well: a moved collider may not be found twice.
    EXPECT_TRUE(physics().overlap_sphere(Vec3(0.0f), 0.1f).empty());
    mover.set_position(Vec3(20.0f, 0.0f, 0.0f));  // again, between two queries
    EXPECT_EQ(names(physics().overlap_box(Vec3(20.0f, 0.0f, 0.0f), Vec3(0.1f))),
              (std::vector<std::string>{"Mover"}));
    mover.set_local_scale(Vec3(10.0f));
    // Scaled by 10, the unit box reaches from x = 15 to 25 and covers 24; unscaled it would end at
    // 20.5.
    EXPECT_EQ(physics().overlap_sphere(Vec3(24.0f, 0.0f, 0.0f), 0.1f).size(), 1u) << "scaled";

    ball->object().set_position(Vec3(0.0f, 0.0f, 30.0f));
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(Vec3(0.0f), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.object, ball->object());
    // The ball's centre is at 30 and its radius is 0.5. Mover is now far off to the side and does
    // not block the ray.
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
    // A step writes body positions back to their objects, so this would show a body that had kept
    // its old place and pulled the object back.
    steps(1);
    EXPECT_NEAR(ball->object().position().z, 30.0f, 1e-4f) << "the body stays where it was put";

    // Level geometry long at rest, moved between two queries of one frame: sync_transforms.
    SceneObject rock = box("Rock", Vec3(0.0f, -30.0f, 0.0f), Vec3(1.0f));
    steps(100);
    // The result is not needed; the query comes before the move so that the next one is the second
    // query of the same frame.
    physics().overlap_sphere(Vec3(0.0f), 1.0f);
    rock.set_position(Vec3(0.0f, 30.0f, 0.0f));
    physics().sync_transforms();
    EXPECT_EQ(names(physics().overlap_sphere(Vec3(0.0f, 30.0f, 0.0f), 0.1f)),
              (std::vector<std::string>{"Rock"}));
}

// A new layer is seen by the next query, while edited collider fields take a few steps or a call
// to sync_transforms.
TEST_F(Queries, LayerAndSizeChangesReachQueries) {
    SceneObject crate = box("Crate", Vec3(0.0f), Vec3(1.0f));
    steps(100);
    crate.set_layer(enemy);
    // The mask 1u is bit 0, the Default layer on which the crate was created.
    EXPECT_TRUE(physics().overlap_sphere(Vec3(0.0f), 1.0f, 1u).empty()) << "no longer on Default";
    EXPECT_EQ(physics().overlap_sphere(Vec3(0.0f), 1.0f, 1u << enemy).size(), 1u);

    crate.get_component<BoxCollider>()->size = Vec3(10.0f);
    steps(8);  // collider fields are read over a few steps
    // At size 10 the box reaches x = 5 and covers 4.5; the old size ended at 0.5.
    EXPECT_EQ(physics().overlap_sphere(Vec3(4.5f, 0.0f, 0.0f), 0.1f).size(), 1u);
    crate.get_component<BoxCollider>()->center = Vec3(0.0f, 20.0f, 0.0f);
    physics().sync_transforms();  // or at once
    // The shifted box spans y 15 to 25, so the old spot is now empty and the same x at height 20
    // is covered.
    EXPECT_TRUE(physics().overlap_sphere(Vec3(4.5f, 0.0f, 0.0f), 0.1f).empty());
    EXPECT_EQ(physics().overlap_sphere(Vec3(4.5f, 20.0f, 0.0f), 0.1f).size(), 1u);
}

// A negative radius, a NaN position and a direction of zero length are turned away with an empty
// result or false, without stopping the test. Box B is there so that a query wrongly let through
// could have something to find.
TEST_F(Queries, BadQueriesFindNothingAndSaySo) {
    box("B", Vec3(0.0f), Vec3(1.0f));
    EXPECT_TRUE(physics().overlap_sphere(Vec3(0.0f), -1.0f).empty());
    EXPECT_TRUE(physics().overlap_sphere(Vec3(std::nanf(""), 0.0f, 0.0f), 1.0f).empty());
    RaycastHit hit;
    EXPECT_FALSE(physics().raycast(Vec3(5.0f, 0.0f, 0.0f), Vec3(0.0f), 10.0f, Layers::kAll, hit));
    EXPECT_FALSE(physics().raycast(Vec3(std::nanf("")), Vec3(1, 0, 0), 10.0f, Layers::kAll, hit));
    // Four bad calls are expected to leave three errors, so this is not one error per call.
    EXPECT_EQ(log_.count(LogLevel::Error), 3);
}

TEST_F(Queries, RaysFindCollidersWhetherTheyArriveInWavesOrAtOnce) {
    // 1,200 colliders in waves of 100 a frame (enemies arriving), then 1,600 more in one frame
    // (a level loading): the broadphase keeps or rebuilds its tree, and every ray answers the
    // same.
    auto add = [&](int first, int count) {
        for (int i = first; i < first + count; ++i)
            sphere("S" + std::to_string(i), Vec3(2.0f * float(i % 60), 0.0f, 2.0f * float(i / 60)),
                   0.5f, i % 2 ? enemy : 0);
    };
    auto check = [&](int count) {
        // Samples every 37th sphere. As 37 is odd, the samples alternate between the two layers.
        for (int i = 0; i < count; i += 37) {
            const Vec3 above(2.0f * float(i % 60), 10.0f, 2.0f * float(i / 60));
            RaycastHit hit;
            // A failed assertion leaves this lambda but not the test, so the later waves and
            // checks still run.
            ASSERT_TRUE(physics().raycast(above, Vec3(0, -1, 0), 20.0f, Layers::kAll, hit)) << i;
            EXPECT_EQ(hit.object.name(), "S" + std::to_string(i));
            // The ray starts 10 above the centre and meets the top of the sphere after 10 - 0.5.
            EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
            // Masked to the other layer, the ray passes through to nothing below.
            const uint32_t other = i % 2 ? 1u : 1u << enemy;
            EXPECT_FALSE(physics().raycast(above, Vec3(0, -1, 0), 20.0f, other, hit)) << i;
            // A line along the row stops at the next sphere on its layers.
            const Vec3 side = above - Vec3(1.0f, 10.0f, 0.0f);
            EXPECT_EQ(physics().linecast(side, side + Vec3(0.9f, 0, 0), hit, Layers::kAll),
                      true) << i;
        }
    };
    for (int wave = 0; wave < 12; ++wave) {
        add(wave * 100, 100);
        // A frame after each wave makes the colliders arrive in twelve separate batches instead of
        // one.
        frames(1);
    }
    check(1200);
    add(1200, 1600);
    frames(1);
    // Starts again from sphere 0, so those from the early waves are also looked up after the large
    // batch has joined them.
    check(2800);
    // The waves and the single batch add up to 1,200 + 1,600, so no collider was lost or counted
    // twice.
    EXPECT_EQ(physics().collider_count(), 2800u);
}

}  // namespace
