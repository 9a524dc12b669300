/*
 * Steps a 64-bit state through a linear recurrence and scrambles the old state into 32 bits; the
 * other draws build on that, so the order of calls decides which value each one gets.
 */
#include "platform/core/Random.h"

namespace platform {

void Random::set_seed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    next_u32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    next_u32();
}

uint32_t Random::next_u32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined for a 32-bit value, into a shift by 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max_exclusive) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    // With a span of 10 the limit is 4294967290, so the top 6 values are thrown away and drawn
    // again.
    do {
        r = next_u32();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 bits over [0, 2^24] inclusive so that 1.0 can be drawn.
    const uint32_t r = next_u32() % ((1u << 24) + 1u);
    return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::range(float min, float max) {
    if (max < min) return min;
    return min + (max - min) * value();
}

}  // namespace platform
