/*
 * Checks integer sums, differences and float conversions at the edges of the result type, where
 * plain C++ arithmetic or casts would be undefined. Both tests walk tables of worked results.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Saturating.h"

using namespace platform;

namespace {

TEST(Saturating, AddAndSubtractStopAtTheLimits) {
    struct Case {
        int a, b, sum, difference;
    };
    // INT_MAX - 1 plus 5 passes the limit by 4 and stops there, while -1 - INT_MAX is exactly
    // INT_MIN and needs no clamping.
    const Case cases[] = {
        {1, 2, 3, -1},
        {INT_MAX, 1, INT_MAX, INT_MAX - 1},
        {INT_MAX - 1, 5, INT_MAX, INT_MAX - 6},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1},
        {INT_MIN, 1, INT_MIN + 1, INT_MIN},
        {0, INT_MIN, INT_MIN, INT_MAX},  // -INT_MIN does not exist: the nearest is INT_MAX
        {-1, INT_MAX, INT_MAX - 1, INT_MIN},
        {INT_MAX, INT_MAX, INT_MAX, 0},
        {INT_MIN, INT_MIN, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(add_saturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(sub_saturated(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

TEST(Saturating, FloatsBecomeWholeNumbersWithinTheType) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float f;
        int as_int;
    };
    // Fractions are cut toward zero, so -2.9 gives -2 and not -3. NaN has no nearest whole number
    // and gives 0.
    const Case cases[] = {
        {0.0f, 0},          {2.9f, 2},          {-2.9f, -2},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, INT_MAX},     {-2147483648.0f, INT_MIN},
        {1e30f, INT_MAX},   {-1e30f, INT_MIN},  {inf, INT_MAX},
        {-inf, INT_MIN},    {std::nanf(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(to_int_saturated(c.f), c.as_int) << c.f;
    EXPECT_EQ(to_int_saturated<int64_t>(1e30), INT64_MAX);
    EXPECT_EQ(to_int_saturated<int64_t>(-1e30), INT64_MIN);
    // 9.2e18 lies just below 2^63, so a 64-bit long holds it without clamping.
    EXPECT_EQ(to_int_saturated<long>(9.2e18f), static_cast<long>(9.2e18f));
}

}  // namespace
