#pragma once
// Checks on captured pictures (RGBA8, rows top to bottom).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

/// The variance of the pixels' brightness: a blank (one-colour) picture has none.
inline double brightness_variance(const std::vector<uint8_t>& rgba) {
    const size_t n = rgba.size() / 4;
    if (n == 0) return 0.0;
    double sum = 0.0, sum_sq = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double l = (rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2]) / 3.0;
        sum += l;
        sum_sq += l * l;
    }
    const double mean = sum / static_cast<double>(n);
    return sum_sq / static_cast<double>(n) - mean * mean;
}

}  // namespace testing_support
