#pragma once
// Plays what the sound service recorded: every frame it takes the calls newer than the last
// one it saw (UI clips once, music tracks, audio sources) and the service's state (music and
// listener volume, pauses) into the mixer. Clip names map to mixer clips through `clip_id`
// (-1: unknown, nothing plays).
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace platform {
class World;
}

namespace frontend {

class AudioMixer;

class SoundFeed {
public:
    using ClipId = std::function<int(const std::string& clip)>;

    /// Applies the calls since the last update and the current state to the mixer.
    void update(platform::World& world, AudioMixer& mixer, const ClipId& clip_id);

private:
    uint64_t seen_ = 0;
    int loads_seen_ = -1;
    std::set<std::string> sources_;  // audio sources the mixer plays, by object path
};

}  // namespace frontend
