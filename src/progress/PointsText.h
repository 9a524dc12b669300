#pragma once
// The "+250" a pickup or a kill shows beside the score.
#include <string>

/// "+" and the points, as the floating score text shows them.
inline std::string points_text(int points) {
    return "+" + std::to_string(points);
}
