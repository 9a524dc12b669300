#pragma once
// The world's one seeded generator: every random draw of the game goes through it, so the same
// seed and the same input give the same run. Our own algorithm (PCG32), not the standard
// library's distributions, whose results differ between library versions.
#include <cstdint>

namespace platform {

class Random {
public:
    /// A PCG32 generator: the same seed gives the same draws on every platform. set_seed
    /// restarts it; seed() is the last seed given.
    explicit Random(uint64_t seed = 1) { set_seed(seed); }
    void set_seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    /// The next draw, uniform over every 32-bit value.
    uint32_t next_u32();
    /// Whole number in [min, max_exclusive); min when the range is empty.
    int range(int min, int max_exclusive);
    /// Float in [min, max], both ends included.
    float range(float min, float max);
    /// Float in [0, 1].
    float value();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
    uint64_t seed_ = 1;
};

}  // namespace platform
