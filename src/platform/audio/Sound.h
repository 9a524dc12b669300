#pragma once
// The sound service: UI sounds played once, one music track at a time, the music and UI
// volumes, the global audio pause flag and the listener (master) volume. Headless, every call
// is recorded in order (what, clip, volume, game and real time), so tests see what would be
// heard; the window front end plays the same records.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Service.h"

namespace platform {

class AudioSource;

enum class SoundCall {
    PlayUi,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    SetMusicVolume,
    SetUiVolume,
    SetPaused,  // volume: 1 paused, 0 not
    SetListenerVolume,
    SourcePlay,  // an AudioSource; `source` names its object
    SourcePlayOneShot,
    SourceStop,
};

/// "PlayUi", "PlayMusic"...
const char* sound_call_name(SoundCall call);

struct SoundEvent {
    uint64_t seq;  // 1, 2, 3... over the whole run, also past the log limit
    SoundCall call;
    std::string clip;
    float volume;  // the volume the call asked for (see docs/audio.md)
    double game_time_s;
    double real_time_s;
    int64_t frame;
    std::string source;  // object path of the audio source; empty for the service's own calls
};

class Sound : public Service {
public:
    static constexpr size_t kDefaultLogLimit = 4096;

    /// The world's sound (world.service<Sound>()): volumes 1, not paused, no music, empty log.
    explicit Sound(World& world) : Service(world) {}

    /// Plays a UI clip once at the UI volume. UI sounds are heard even while audio is paused
    /// (the pause menus click). An empty clip warns and plays nothing.
    void play_ui(const AudioClip& clip);
    /// Starts a music track (replacing the current one) at volume 0..1 of the music volume.
    void play_music(const AudioClip& clip, float volume);
    /// Stop ends the track; pause holds a playing one (resume lets it go on). Each is recorded,
    /// and each is harmless with no track.
    void stop_music();
    void pause_music();
    void resume_music();

    /// The music and UI volumes, 0..1: values outside are clamped, NaN reads as 0 (warning).
    float music_volume() const { return music_volume_; }
    void set_music_volume(float volume);
    float ui_volume() const { return ui_volume_; }
    void set_ui_volume(float volume);

    /// The global audio pause: audio sources and music fall silent while it is on.
    bool paused() const { return paused_; }
    void set_paused(bool paused);
    /// The listener (master) volume, 0..1; values outside are clamped.
    float listener_volume() const { return listener_volume_; }
    void set_listener_volume(float volume);

    // The music track.
    /// The last track started (kept after it stops); empty before any.
    const AudioClip& music_clip() const { return music_clip_; }
    /// Started and not stopped (a paused track still counts as playing).
    bool music_playing() const { return music_playing_; }
    /// Held by pause_music() (not by the global pause).
    bool music_paused() const { return music_paused_; }
    /// The volume the track was started at.
    float music_track_volume() const { return music_track_volume_; }
    /// How loud the music is heard now: track × music × listener volume, 0 when stopped or
    /// paused (by pause_music or the global pause).
    float audible_music_volume() const;

    // The record of calls.
    /// Every call recorded, oldest first, at most the log limit (kDefaultLogLimit).
    const std::deque<SoundEvent>& log() const { return log_; }
    /// The recorded events of one kind, in order.
    std::vector<SoundEvent> recorded(SoundCall call) const;
    void clear_log() { log_.clear(); }
    /// Keeps at most that many newest events (a long headless run must not grow without end).
    void set_log_limit(size_t limit);

    /// Length of a clip in seconds, so a non-looping audio source stops playing after it.
    /// Clips of unknown length play until stopped.
    void set_clip_length(const AudioClip& clip, float seconds);
    /// The length given, or a negative number when unknown.
    float clip_length(const AudioClip& clip) const;

    /// Ends the audio sources whose clip has run out (real time, not while paused).
    void on_update(float dt_s) override;

    // Engine use, by AudioSource.
    /// Appends one event at the current times and frame, dropping the oldest past the limit.
    void record(SoundCall call, const AudioClip& clip, float volume, std::string source = {});
    /// Watches a playing source so it stops when its clip's length runs out; once per source.
    void track_playing(AudioSource& source);

private:
    float clamp_volume(float v, const char* what) const;

    float music_volume_ = 1.0f;
    float ui_volume_ = 1.0f;
    float listener_volume_ = 1.0f;
    bool paused_ = false;

    AudioClip music_clip_;
    float music_track_volume_ = 1.0f;
    bool music_playing_ = false;
    bool music_paused_ = false;

    std::deque<SoundEvent> log_;
    size_t log_limit_ = kDefaultLogLimit;
    uint64_t next_seq_ = 1;
    std::unordered_map<std::string, float> clip_lengths_;
    std::vector<Handle<AudioSource>> timed_sources_;
};

/// The current world's sound service.
Sound& sound();

}  // namespace platform
