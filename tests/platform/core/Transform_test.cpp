/*
 * Checks the conversion between Euler angles and quaternions, and the poses that objects take from
 * their parents, including when the parent changes. Vectors are compared within a tolerance, since
 * the values pass through float rounding.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

void expect_near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(EulerTest, RoundTripsInDegrees) {
    const std::vector<Vec3> cases = {{0, 0, 0},   {0, 90, 0},   {30, 0, 0},   {0, 0, 45},
                                     {10, 20, 30}, {350, 180, 5}, {80, 270, 0}};
    for (const Vec3& e : cases) {
        const Quat q = quat_from_euler_deg(e);
        const Quat back = quat_from_euler_deg(euler_deg_from_quat(q));
        // q and -q are the same rotation, so the absolute dot product is compared with 1.
        // Comparing angles directly could fail where two sets of angles describe one rotation.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // Angles come back as positive degrees here: -90 reads as 270.
    expect_near(euler_deg_from_quat(quat_from_euler_deg({0, -90, 0})), {0, 270, 0});
    // A yaw of 90 turns forward (+Z) to +X.
    expect_near(quat_from_euler_deg({0, 90, 0}) * kVec3Forward, {1, 0, 0});
}

using TransformTest = testing_support::WorldFixture;

TEST_F(TransformTest, WorldPoseFollowsParents) {
    SceneObject p = world().create_object("P");
    SceneObject c = world().create_object("C", p);
    p.set_position({10, 0, 0});
    p.set_euler_angles({0, 90, 0});
    p.set_local_scale({2, 2, 2});
    c.set_local_position({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by (10,
    // 0, 0).
    expect_near(c.position(), {12, 0, 0});
    expect_near(c.forward(), {1, 0, 0});
    expect_near(c.lossy_scale(), {2, 2, 2});
    c.set_position({10, 5, 0});
    expect_near(c.local_position(), {0, 2.5f, 0});
    expect_near(p.inverse_transform_point(c.position()), c.local_position());
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalValues) {
    SceneObject a = world().create_object("A");
    SceneObject b = world().create_object("B");
    a.set_position({1, 2, 3});
    b.set_position({5, 0, 0});
    const uint64_t v = a.pose_version();
    // By default the world pose is kept, so the local position becomes (1, 2, 3) - (5, 0, 0) =
    // (-4, 2, 3). Passing false below keeps those local values instead, and the object moves in
    // the world.
    a.set_parent(b);
    expect_near(a.position(), {1, 2, 3});
    expect_near(a.local_position(), {-4, 2, 3});
    EXPECT_GT(a.pose_version(), v);
    a.set_parent({}, false);
    expect_near(a.position(), {-4, 2, 3});
    EXPECT_EQ(world().roots().size(), 2u);
}

TEST_F(TransformTest, CannotParentToOwnDescendant) {
    SceneObject a = world().create_object("A");
    SceneObject b = world().create_object("B", a);
    b.set_parent(a);
    // This would close a loop, so it is refused with an error and both parents stay as they were.
    a.set_parent(b);
    EXPECT_EQ(b.parent(), a);
    EXPECT_FALSE(a.parent());
    EXPECT_TRUE(log_.contains(LogLevel::Error, "own descendant"));
}

TEST_F(TransformTest, ReparentUnderInactiveParentDeactivates) {
    SceneObject hidden = world().create_object("Hidden");
    hidden.set_active(false);
    SceneObject a = world().create_object("A");
    EXPECT_TRUE(a.active_in_hierarchy());
    a.set_parent(hidden);
    EXPECT_FALSE(a.active_in_hierarchy());
    // Only Hidden is still a root, since A has moved below it.
    EXPECT_EQ(world().roots().size(), 1u);
}

}  // namespace
