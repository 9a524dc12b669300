/*
 * Tests the character controller by walking it over floors, against walls, up ledges, off an edge
 * and through a trigger. The fixture drops a character above the floor, so most tests first walk
 * at zero speed to let it land. Movement comes from calling simple_move once per frame, and the
 * resulting position, flags and speed are then checked.
 */
#include <gtest/gtest.h>

#include "PhysicsKit.h"
#include "platform/physics/CharacterController.h"

using namespace platform;
using physics_test::PhysicsFixture;

namespace {

class Walker : public PhysicsFixture {
protected:
    // A 20 x 20 floor (top at y = 0, edges at x = ±10) and a character standing above it.
    void SetUp() override {
        floor();
        SceneObject o = world().create_object("Hero");
        o.set_position(Vec3(0.0f, 2.0f, 0.0f));
        cc = o.add_component<CharacterController>();
    }
    /// simple_move every 1/60 s frame for `seconds`.
    void walk(const Vec3& speed, float seconds) {
        // Adding 0.5 rounds to the nearest frame count, so 0.8 s gives 48 frames even if the
        // product falls slightly short of 48.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            cc->simple_move(speed);
            frames(1);
        }
    }
    CharacterController* cc = nullptr;
    static constexpr float kStandingY = 1.0f + 0.08f;  // half the height, plus the skin
};

TEST_F(Walker, FallsOntoTheFloorAndStandsOnIt) {
    // The character starts at 2.0, well above its standing height of 1.08, so the first move is
    // not grounded.
    EXPECT_FALSE(cc->simple_move(Vec3(0.0f)));
    walk(Vec3(0.0f), 1.0f);
    EXPECT_TRUE(cc->is_grounded());
    EXPECT_TRUE(has_flag(cc->collision_flags(), CollisionFlags::Below));
    EXPECT_NEAR(cc->object().position().y, kStandingY, 0.01f);
    walk(Vec3(0.0f), 1.0f);
    EXPECT_NEAR(cc->object().position().y, kStandingY, 0.01f) << "and stays";
}

TEST_F(Walker, WalksIntoAWallAndStops) {
    box("Wall", Vec3(3.0f, 1.0f, 0.0f), Vec3(1.0f, 4.0f, 20.0f));  // face at x = 2.5
    walk(Vec3(0.0f), 0.5f);
    walk(Vec3(5.0f, 0.0f, 1.0f), 2.0f);
    const Vec3 p = cc->object().position();
    // It stops one radius and one skin width before the face: 2.5 - 0.5 - 0.08 = 1.92. Two seconds
    // at 1 m/s along z would give 2 m unhindered.
    EXPECT_NEAR(p.x, 2.5f - 0.5f - 0.08f, 0.02f);
    EXPECT_GT(p.z, 1.5f) << "it slides along the wall";
    EXPECT_TRUE(cc->is_grounded());
    EXPECT_TRUE(has_flag(cc->collision_flags(), CollisionFlags::Sides));
    EXPECT_NEAR(p.y, kStandingY, 0.01f);
}

TEST_F(Walker, StepsOntoALowLedgeButNotATallOne) {
    box("Ledge", Vec3(4.0f, 0.1f, 0.0f), Vec3(2.0f, 0.2f, 20.0f));  // 0.2 high, from x = 3
    box("Tall", Vec3(4.0f, 0.5f, 6.0f), Vec3(2.0f, 1.0f, 2.0f));    // 1.0 high
    walk(Vec3(0.0f), 0.5f);
    // Up to 4 m of travel takes it past the ledge's front at x = 3, and it gains the ledge's 0.2 m
    // of height.
    walk(Vec3(5.0f, 0.0f, 0.0f), 0.8f);
    EXPECT_GT(cc->object().position().x, 3.0f);
    EXPECT_NEAR(cc->object().position().y, kStandingY + 0.2f, 0.02f);

    // Back to the floor, now in line with the tall box, which spans z from 5 to 7. Its front is
    // also at x = 3, so the character must stop at 2.42.
    cc->object().set_position(Vec3(0.0f, kStandingY, 6.0f));
    walk(Vec3(0.0f), 0.2f);
    walk(Vec3(5.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_NEAR(cc->object().position().x, 3.0f - 0.5f - 0.08f, 0.02f);
}

TEST_F(Walker, FallsOffTheEdge) {
    walk(Vec3(0.0f), 0.5f);
    // At 5 m/s this leg ends near x = 7.5, still on the floor.
    walk(Vec3(5.0f, 0.0f, 0.0f), 1.5f);
    EXPECT_TRUE(cc->is_grounded());
    walk(Vec3(5.0f, 0.0f, 0.0f), 1.5f);  // past x = 10 + radius half way through
    EXPECT_FALSE(cc->is_grounded());
    EXPECT_GT(cc->object().position().x, 14.0f);
    EXPECT_LT(cc->object().position().y, -1.0f);
    EXPECT_LT(cc->velocity().y, -3.0f) << "gravity gathers while falling";
}

TEST_F(Walker, SetsOffTriggersAndStandsStillAtTimeScaleZero) {
    SceneObject zone = box("Zone", Vec3(3.0f, 1.0f, 0.0f), Vec3(1.0f, 2.0f, 2.0f));
    zone.get_component<BoxCollider>()->is_trigger = true;
    auto* log = zone.add_component<physics_test::ContactLog>();
    walk(Vec3(0.0f), 0.5f);
    walk(Vec3(5.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_GT(cc->object().position().x, 4.0f) << "a trigger does not block";
    ASSERT_FALSE(log->lines.empty());
    EXPECT_EQ(log->lines.front(), "enter Hero");

    world().clock().set_time_scale(0.0f);
    frames(1);  // the frame time reads 0 from the next frame on
    // Taken after the frame above, so any motion still due from the running clock is already
    // included.
    const Vec3 before = cc->object().position();
    walk(Vec3(5.0f, 0.0f, 0.0f), 0.5f);
    // Compared exactly: neither walking nor gravity may move it.
    EXPECT_EQ(cc->object().position(), before);
}

}  // namespace
