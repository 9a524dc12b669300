#pragma once
// The window's sound mixer, without a device: clips (interleaved stereo floats at the output
// rate), one music voice that loops, one-shot voices, and looping voices of audio sources.
// The SDL audio callback calls mix(); the main thread changes voices under the device lock.
#include <string>
#include <vector>

namespace frontend {

class AudioMixer {
public:
    static constexpr int kMaxVoices = 32;

    enum class Group { Ui, Sources };

    /// Adds a clip; returns its id.
    int add_clip(std::vector<float> stereo);
    int clip_count() const { return static_cast<int>(clips_.size()); }

    /// Plays a clip once. UI voices play on while the sources are held (pause menus click).
    void play_once(int clip, float gain, Group group = Group::Ui);
    /// Starts (or restarts) the looping voice of an audio source, by the source's key.
    void start_source(const std::string& key, int clip, float gain, bool loop);
    void stop_source(const std::string& key);
    bool source_playing(const std::string& key) const;
    void stop_sources();
    /// Holds every source voice where it is (the global audio pause) or lets them go on.
    void set_sources_held(bool held) { sources_held_ = held; }

    /// Starts the music clip from its beginning, looping.
    void start_music(int clip);
    void stop_music() { music_.clip = -1; }
    int music_clip() const { return music_.clip; }
    /// How loud the music is; a held track keeps its place and is silent.
    void set_music(float gain, bool held) { music_.gain = gain, music_held_ = held; }
    /// The music's position in frames (tests: a held track does not move).
    size_t music_position() const { return music_.pos; }

    void set_master(float gain) { master_ = gain; }
    int voices() const { return static_cast<int>(voices_.size()); }

    /// Adds `frames` frames of interleaved stereo into `out` (which it clears first).
    void mix(float* out, int frames);

private:
    struct Voice {
        int clip = -1;
        size_t pos = 0;  // in frames
        float gain = 1.0f;
        bool loop = false;
        Group group = Group::Ui;
        std::string key;  // sources only
    };
    /// Adds one voice into out; false once it has ended.
    bool run(Voice& v, float* out, int frames, float gain);
    void add_voice(Voice v);

    std::vector<std::vector<float>> clips_;
    std::vector<Voice> voices_;
    Voice music_;
    bool music_held_ = false;
    bool sources_held_ = false;
    float master_ = 1.0f;
};

}  // namespace frontend
