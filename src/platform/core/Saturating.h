#pragma once
// Arithmetic on stored and counted values (coins, scores, kills, levels, health) that stops at
// the type's limits instead of overflowing. A settings file may hold any int, and an int that
// wraps from the largest value to the smallest turns a rich player into a debtor; stopping at
// the limit keeps every value the player could have earned.
#include <cmath>
#include <limits>

namespace platform {

/// a + b, or the int's limit on the side it would have crossed.
constexpr int add_saturated(int a, int b) {
    int r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return r;
}

/// a - b, or the int's limit on the side it would have crossed.
constexpr int sub_saturated(int a, int b) {
    int r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return r;
}

/// The whole part of f (towards zero) as a T, at T's limits beyond them; NaN is 0.
template <typename T = int, typename F>
T to_int_saturated(F f) {
    static_assert(std::numeric_limits<T>::is_integer);
    if (std::isnan(f)) return 0;
    // The limits as F: 2^31 and 2^63 are exact in float and double; max() may round up to them.
    constexpr F lo = static_cast<F>(std::numeric_limits<T>::min());
    constexpr F hi = static_cast<F>(std::numeric_limits<T>::max());
    if (f <= lo) return std::numeric_limits<T>::min();
    if (f >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(f);
}

}  // namespace platform
