#pragma once
// The window's sound: an SDL audio device fed by the mixer, and the clip bank that maps clip
// names to WAV files (<assets>/sounds/<clip>.wav). With no audio device the game is silent
// after one warning; an unknown clip is one warning per name and silence.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "app/window/AudioMixer.h"
#include "app/window/SoundFeed.h"

namespace platform {
class World;
}

namespace frontend {

class AudioOutput {
public:
    explicit AudioOutput(std::filesystem::path sounds_dir);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Opens the default device; false (one warning) when there is none.
    bool open();
    bool is_open() const { return device_ != 0; }
    /// Plays what the world's sound service did since the last update.
    void update(platform::World& world);

private:
    int clip_id(const std::string& name);
    static void callback(void* self, uint8_t* stream, int len);

    std::filesystem::path dir_;
    uint32_t device_ = 0;
    int rate_ = 44100;
    AudioMixer mixer_;
    SoundFeed feed_;
    std::map<std::string, int> clips_;  // -1: unknown or unreadable, warned once
};

}  // namespace frontend
