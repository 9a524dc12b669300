/*
 * Checks how transform clips turn keyed positions, rotations and scales into a node's pose. The
 * first test builds a two-key clip, finds the track by node name, turns a fraction of the clip
 * into a time and samples into a NodePose; the second samples a track that has scale keys only.
 * Rotations are compared by the angle between them, since one rotation can be written as two
 * different quaternions.
 */
#include <gtest/gtest.h>

#include "platform/anim/TransformClip.h"

using namespace platform;

namespace {

Quat yaw(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(0, 1, 0)); }

float angle_between(Quat a, Quat b) {
    // The absolute value makes q and -q, which are the same rotation, give angle 0. The min keeps
    // a dot product that rounds to just above 1 from making acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

TransformClip two_key_clip(TrackInterpolation how) {
    TransformTrack t;
    t.node = "arm_upper_L";
    // The keys stand at 0 s and 2 s, so fraction 0.25 is 0.5 s and linear position is a quarter of
    // (4, 2, 0), which is (1, 0.5, 0).
    t.position = {{0.0f, 2.0f}, {Vec3(0, 0, 0), Vec3(4, 2, 0)}, how};
    // 170° to -170°: the short way is 20° through 180°, the long way 340° through 0°.
    t.rotation = {{0.0f, 2.0f}, {yaw(170.0f), yaw(-170.0f)}, how};
    t.scale = {{0.0f, 2.0f}, {Vec3(1), Vec3(0)}, how};
    TransformClip c;
    c.name = "robot_to_car";
    c.add_track(t);
    return c;
}

struct Case {
    const char* what;
    TrackInterpolation how;
    // Fraction of the clip's length, not seconds; the cases go outside 0 to 1 on purpose.
    float normalised;
    Vec3 position;
    float yaw_deg;
    Vec3 scale;
};

TEST(TransformTrack, SamplesKeysHalfwayStepsAndHoldsTheEnds) {
    const Case cases[] = {
        {"first key", TrackInterpolation::Linear, 0.0f, {0, 0, 0}, 170.0f, {1, 1, 1}},
        {"last key", TrackInterpolation::Linear, 1.0f, {4, 2, 0}, -170.0f, {0, 0, 0}},
        {"halfway, the short way round", TrackInterpolation::Linear, 0.5f, {2, 1, 0}, 180.0f, {0.5f, 0.5f, 0.5f}},
        {"a quarter", TrackInterpolation::Linear, 0.25f, {1, 0.5f, 0}, 175.0f, {0.75f, 0.75f, 0.75f}},
        {"step holds the earlier key", TrackInterpolation::Step, 0.75f, {0, 0, 0}, 170.0f, {1, 1, 1}},
        {"step at the end", TrackInterpolation::Step, 1.0f, {4, 2, 0}, -170.0f, {0, 0, 0}},
        {"before the start holds the first", TrackInterpolation::Linear, -0.5f, {0, 0, 0}, 170.0f, {1, 1, 1}},
        {"past the end holds the last", TrackInterpolation::Linear, 3.0f, {4, 2, 0}, -170.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TransformClip clip = two_key_clip(c.how);
        EXPECT_FLOAT_EQ(clip.duration, 2.0f);
        NodePose pose;
        clip.track_for("arm_upper_L")->sample(clip.time_at(c.normalised), pose);
        EXPECT_NEAR(glm::distance(pose.position, c.position), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(pose.scale, c.scale), 0.0f, 1e-5f);
        // acos is coarse near 1: a dot product one float step below 1 already reads as about 0.04
        // degrees, hence the 0.05 limit.
        EXPECT_LT(angle_between(pose.rotation, yaw(c.yaw_deg)), 0.05f);
    }
}

TEST(TransformTrack, ChannelsWithoutKeysLeaveThePoseAlone) {
    TransformTrack t;
    t.node = "wing_L";
    t.scale = {{0.0f, 1.0f}, {Vec3(0), Vec3(1)}, TrackInterpolation::Linear};
    NodePose pose;
    pose.position = Vec3(1, 2, 3);
    pose.rotation = yaw(90.0f);
    t.sample(0.5f, pose);
    EXPECT_EQ(pose.position, Vec3(1, 2, 3));
    EXPECT_LT(angle_between(pose.rotation, yaw(90.0f)), 0.01f);
    EXPECT_NEAR(pose.scale.x, 0.5f, 1e-6f);
    TransformClip c;
    c.add_track(t);
    EXPECT_EQ(c.track_for("wing_R"), nullptr);
    // A NaN fraction has to give the start of the clip, not a NaN time.
    EXPECT_FLOAT_EQ(c.time_at(std::nanf("")), 0.0f);
}

}  // namespace
