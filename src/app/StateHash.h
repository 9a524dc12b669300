#pragma once
// A digest of a world's state, for determinism checks: every object (name, depth, active
// flags, world position, the text it shows), every registered static, the frame count and the
// game time. Two runs
// with the same seed and the same input give the same digest frame for frame.
#include <cstdint>

namespace platform {
class World;
}

namespace app {

/// FNV-1a over the state described above.
uint64_t hash_world_state(const platform::World& world);
/// Folds one frame's digest into a running one.
uint64_t fold_hash(uint64_t running, uint64_t frame_hash);

}  // namespace app
