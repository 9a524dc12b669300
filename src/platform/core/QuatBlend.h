#pragma once
// Blends between rotations.
#include "platform/core/Math.h"

namespace platform {

/// Normalised linear blend from a to b at t (0..1) along the shorter way: cheaper than a
/// spherical blend and not at constant angular speed, which gradual turns rely on.
inline Quat quat_nlerp(const Quat& a, const Quat& b, float t) {
    const Quat to = glm::dot(a, b) < 0.0f ? -b : b;
    const Quat q = a * (1.0f - t) + to * t;
    const float len = glm::length(q);
    return len > 1e-12f ? q / len : quat_identity();
}

}  // namespace platform
