/*
 * Turns play and stop requests into records in the world's Sound service and keeps the source's
 * own playing state. A play with a known length also enters the source in Sound's watch list;
 * Sound::on_update then calls run_clock until it returns false. Looping clips and clips of unknown
 * length have a negative remaining time and run until stop().
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

MS_REGISTER_TYPE(AudioSource);

void AudioSource::describe(Type<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

float AudioSource::clamped_volume() const {
    // NaN is handled first because std::clamp would pass it through.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool AudioSource::can_play(const char* what) const {
    if (!is_active_and_enabled()) {
        log_warning("AudioSource on '", object().path(), "': ", what,
                    " on a hidden or disabled source; nothing played");
        return false;
    }
    return true;
}

void AudioSource::play() {
    if (!can_play("play")) return;
    if (clip.empty()) {
        log_warning("AudioSource on '", object().path(), "': play with no clip; nothing played");
        return;
    }
    Sound& s = world().service<Sound>();
    playing_ = true;
    const float length = s.clip_length(clip);
    // clip_length gives -1 for an unknown length, the same "until stopped" mark a loop gets.
    // Playing again overwrites the time left, which restarts the countdown.
    remaining_s_ = loop ? -1.0f : length;
    if (remaining_s_ >= 0.0f) s.track_playing(*this);
    s.record(SoundCall::SourcePlay, clip, clamped_volume(), object().path());
}

void AudioSource::play_one_shot(const AudioClip& one_shot, float volume_scale) {
    if (!can_play("play_one_shot")) return;
    if (one_shot.empty()) {
        log_warning("AudioSource on '", object().path(),
                    "': play_one_shot with no clip; nothing played");
        return;
    }
    // The scale has no upper limit, so the recorded volume may exceed 1: volume 0.5 with scale 3
    // records 1.5.
    const float scale = std::isnan(volume_scale) ? 0.0f : std::max(volume_scale, 0.0f);
    world().service<Sound>().record(SoundCall::SourcePlayOneShot, one_shot,
                                    clamped_volume() * scale, object().path());
}

void AudioSource::stop() {
    // Keeps a disable after stop() or after a natural end from recording a second SourceStop.
    if (!playing_) return;
    playing_ = false;
    remaining_s_ = -1.0f;
    // A playing source made the service already; never create one during teardown.
    if (World* w = object().world())
        if (Sound* s = w->find_service<Sound>())
            s->record(SoundCall::SourceStop, clip, 0.0f, object().path());
}

void AudioSource::on_enable() {
    // The clip test spares a source without a clip the warning play() would log.
    if (play_on_awake && !clip.empty()) play();
}

void AudioSource::on_disable() {
    stop();
}

bool AudioSource::run_clock(float dt_s) {
    // Returning false makes Sound drop the source from its list. The negative test must come
    // before the subtraction, or an endless clip would be ended as if it had run out.
    if (!playing_ || remaining_s_ < 0.0f) return false;
    remaining_s_ -= dt_s;
    // With 0.05 s left and steps of 0.02 s, the third call reaches about -0.01 and ends the clip.
    // A length of 0 ends at the first call, even with a step of 0.
    if (remaining_s_ > 0.0f) return true;
    // Ran out on its own: nothing to record, the front end's copy ends by itself too.
    playing_ = false;
    remaining_s_ = -1.0f;
    return false;
}

}  // namespace platform
