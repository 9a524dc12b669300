#pragma once
// Angle helpers shared by the third-person kit (camera and character turn the same way).
#include <cmath>

namespace platform {

/// Angle in (-180, 180].
inline float wrap_deg(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

}  // namespace platform
