#pragma once
// Math types of the engine. +X right, +Y up, +Z forward; angles given to the game in degrees.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr Vec3 kVec3Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kVec3One{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 kVec3Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kVec3Right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kVec3Forward{0.0f, 0.0f, 1.0f};

/// The rotation that turns nothing (w = 1).
inline Quat quat_identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

/// True when every coordinate is a number (no NaN, no infinity).
inline bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Rotation from Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw) —
/// the order game designers expect from common engines, so a yaw never tilts the roll axis.
Quat quat_from_euler_deg(const Vec3& euler_deg);

/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of quat_from_euler_deg.
Vec3 euler_deg_from_quat(const Quat& q);

/// Rotation that turns +Z to `forward` with +Y as close to `up` as possible.
Quat quat_look_rotation(const Vec3& forward, const Vec3& up = kVec3Up);

/// Signed angle in degrees from a to b around axis.
float signed_angle_deg(const Vec3& a, const Vec3& b, const Vec3& axis);

}  // namespace platform
