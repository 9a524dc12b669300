/*
 * Converts between Euler angles, directions and unit quaternions. The two Euler functions are a
 * pair built on the product Ry * Rx * Rz; changing the order in one means deriving the matrix
 * terms of the other again. Vectors of almost no length give a fixed result instead of being
 * normalised.
 */
#include "platform/core/Math.h"

#include <cmath>

namespace platform {

Quat quat_from_euler_deg(const Vec3& e) {
    const Vec3 r = glm::radians(e);
    const Quat qx = glm::angleAxis(r.x, kVec3Right);
    const Quat qy = glm::angleAxis(r.y, kVec3Up);
    const Quat qz = glm::angleAxis(r.z, kVec3Forward);
    return glm::normalize(qy * qx * qz);
}

namespace {
float wrap_degrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f) w += 360.0f;
    // A tiny negative remainder plus 360 can round to 360 itself, which is outside the range.
    if (w >= 360.0f) w -= 360.0f;
    // Values a hair below 360 from rounding read as 0 so that round trips stay readable.
    if (360.0f - w < 1e-4f) w = 0.0f;
    return w;
}
}  // namespace

Vec3 euler_deg_from_quat(const Quat& qin) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
    // For R = Ry * Rx * Rz: m[2][1] (column 2, row 1) = -sin(x).
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // At x = 90 only yaw minus roll can be recovered, so (90, 50, 20) comes back as (90, 30,
        // 0): the same rotation, written differently.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)),
            wrap_degrees(glm::degrees(z))};
}

Quat quat_look_rotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return quat_identity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1) == f ? Vec3(0, 1, 0) : Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float signed_angle_deg(const Vec3& a, const Vec3& b, const Vec3& axis) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    // Rounding can push the cosine of parallel vectors past 1, where acos gives NaN.
    const float c = glm::clamp(glm::dot(a / la, b / lb), -1.0f, 1.0f);
    const float ang = glm::degrees(std::acos(c));
    // From +Z to +X around +Y is 90; with a and b swapped it is -90.
    return glm::dot(axis, glm::cross(a, b)) < 0 ? -ang : ang;
}

}  // namespace platform
