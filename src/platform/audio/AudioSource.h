#pragma once
// AudioSource: a sound emitter on an object (engine hum, weapon shots, a screen's click
// emitter). It plays its clip when enabled if play_on_awake is set, and stops when disabled.
// Every play and stop goes through the sound service's record.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

template <typename T>
class Type;
class Sound;

class AudioSource : public Behaviour {
public:
    AudioClip clip;
    float volume = 1.0f;  // 0..1; values outside are clamped when played
    bool loop = false;
    bool play_on_awake = true;

    /// Plays `clip` from the start. Warns and plays nothing when the clip is empty or the
    /// source is hidden or disabled.
    void play();
    /// Plays another clip once over whatever is playing, at volume × volume_scale; the
    /// source's own clip and playing state stay as they are.
    void play_one_shot(const AudioClip& one_shot, float volume_scale = 1.0f);
    /// Ends the clip (recorded); nothing when not playing.
    void stop();
    /// From play() until stop(), disabling, or the end of a non-looping clip of known length
    /// (Sound::set_clip_length).
    bool is_playing() const { return playing_; }

    void on_enable() override;
    void on_disable() override;

    static void describe(Type<AudioSource>& t);

private:
    friend class Sound;
    /// Counts the clip's remaining time down; false once it has ended (or no longer plays).
    bool run_clock(float dt_s);
    bool can_play(const char* what) const;
    float clamped_volume() const;

    bool playing_ = false;
    float remaining_s_ = -1.0f;  // negative: plays until stopped
};

}  // namespace platform
