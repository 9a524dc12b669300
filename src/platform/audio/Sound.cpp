/*
 * Keeps the volumes, pause flags and music state, and appends an event to the log for each
 * accepted call. Setters update the state first and then record the clamped value; AudioSource
 * adds its own events through record(). Sources with a known clip length are held in
 * timed_sources_, which on_update counts down and prunes.
 */
#include "platform/audio/Sound.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

const char* sound_call_name(SoundCall call) {
    switch (call) {
        case SoundCall::PlayUi:
            return "PlayUi";
        case SoundCall::PlayMusic:
            return "PlayMusic";
        case SoundCall::StopMusic:
            return "StopMusic";
        case SoundCall::PauseMusic:
            return "PauseMusic";
        case SoundCall::ResumeMusic:
            return "ResumeMusic";
        case SoundCall::SetMusicVolume:
            return "SetMusicVolume";
        case SoundCall::SetUiVolume:
            return "SetUiVolume";
        case SoundCall::SetPaused:
            return "SetPaused";
        case SoundCall::SetListenerVolume:
            return "SetListenerVolume";
        case SoundCall::SourcePlay:
            return "SourcePlay";
        case SoundCall::SourcePlayOneShot:
            return "SourcePlayOneShot";
        case SoundCall::SourceStop:
            return "SourceStop";
    }
    // Reached just for a value outside the enum; with no default case above, compilers can warn
    // about an enumerator that lacks a name.
    return "?";
}

Sound& sound() {
    World* w = World::current();
    assert(w && "sound() needs a live world");
    return w->service<Sound>();
}

float Sound::clamp_volume(float v, const char* what) const {
    // std::clamp would return NaN unchanged, and it would then spread into every product of
    // volumes.
    if (std::isnan(v)) {
        log_warning("Sound: ", what, " NaN read as 0");
        return 0.0f;
    }
    return std::clamp(v, 0.0f, 1.0f);
}

void Sound::record(SoundCall call, const AudioClip& clip, float volume, std::string source) {
    const Clock& c = world().clock();
    // next_seq_ is never reset, not by trimming nor by clear_log(), so a gap in the numbers shows
    // dropped events: with a limit of 2, three calls leave 2 and 3.
    log_.push_back({next_seq_++, call, clip.name, volume, c.time(), c.real_time(), c.frame_count(),
                    std::move(source)});
    while (log_.size() > log_limit_) log_.pop_front();
}

std::vector<SoundEvent> Sound::recorded(SoundCall call) const {
    std::vector<SoundEvent> out;
    for (const SoundEvent& e : log_)
        if (e.call == call) out.push_back(e);
    return out;
}

void Sound::set_log_limit(size_t limit) {
    // A limit of 0 becomes 1, so the newest event is always kept.
    log_limit_ = std::max<size_t>(limit, 1);
    while (log_.size() > log_limit_) log_.pop_front();
}

void Sound::play_ui(const AudioClip& clip) {
    if (clip.empty()) {
        log_warning("Sound: play_ui with no clip; nothing played (set the clip in the scene)");
        return;
    }
    // Neither paused_ nor the listener volume is applied; the event carries the UI volume alone.
    record(SoundCall::PlayUi, clip, ui_volume_);
}

void Sound::play_music(const AudioClip& clip, float volume) {
    if (clip.empty()) {
        log_warning(
            "Sound: play_music with no clip; the music is unchanged (set the clip in "
            "the scene)");
        return;
    }
    // Replacing a track records no StopMusic for the old one. A hold from pause_music() is lifted,
    // but the global pause stays. The recorded volume is the track's own, without the music
    // volume.
    music_clip_ = clip;
    music_track_volume_ = clamp_volume(volume, "music track volume");
    music_playing_ = true;
    music_paused_ = false;
    record(SoundCall::PlayMusic, clip, music_track_volume_);
}

void Sound::stop_music() {
    music_playing_ = false;
    music_paused_ = false;
    // music_clip_ is kept, so the event can name the track that ended.
    record(SoundCall::StopMusic, music_clip_, 0.0f);
}

void Sound::pause_music() {
    // With no track the flag stays off, but the call is still recorded.
    if (music_playing_) music_paused_ = true;
    record(SoundCall::PauseMusic, music_clip_, 0.0f);
}

void Sound::resume_music() {
    // Clears the hold without starting anything: after stop_music() the music stays stopped.
    music_paused_ = false;
    record(SoundCall::ResumeMusic, music_clip_, music_track_volume_);
}

void Sound::set_music_volume(float volume) {
    music_volume_ = clamp_volume(volume, "music volume");
    record(SoundCall::SetMusicVolume, {}, music_volume_);
}

void Sound::set_ui_volume(float volume) {
    ui_volume_ = clamp_volume(volume, "UI volume");
    record(SoundCall::SetUiVolume, {}, ui_volume_);
}

void Sound::set_paused(bool paused) {
    // Separate from music_paused_: ending the global pause does not resume a track held by
    // pause_music().
    paused_ = paused;
    record(SoundCall::SetPaused, {}, paused ? 1.0f : 0.0f);
}

void Sound::set_listener_volume(float volume) {
    listener_volume_ = clamp_volume(volume, "listener volume");
    record(SoundCall::SetListenerVolume, {}, listener_volume_);
}

float Sound::audible_music_volume() const {
    if (!music_playing_ || music_paused_ || paused_) return 0.0f;
    // A track at 0.5 with music volume 0.8 and listener volume 0.5 is heard at 0.2.
    return music_track_volume_ * music_volume_ * listener_volume_;
}

void Sound::set_clip_length(const AudioClip& clip, float seconds) {
    // Written as a negated >= so that NaN is refused too. Negative lengths must stay out because
    // clip_length() uses -1 for "unknown".
    if (clip.empty() || !(seconds >= 0.0f)) {
        log_warning("Sound: clip length ", seconds, " s for '", clip.name, "' ignored");
        return;
    }
    clip_lengths_[clip.name] = seconds;
}

float Sound::clip_length(const AudioClip& clip) const {
    auto it = clip_lengths_.find(clip.name);
    return it == clip_lengths_.end() ? -1.0f : it->second;
}

void Sound::track_playing(AudioSource& source) {
    // A source entered twice would have its time counted down twice per update and end early.
    for (const Handle<AudioSource>& h : timed_sources_)
        if (h.get() == &source) return;
    timed_sources_.emplace_back(&source);
}

void Sound::on_update(float) {
    if (timed_sources_.empty()) return;
    // The unscaled frame time is used, so slow motion does not stretch clips. While paused the
    // step is 0, yet the loop still runs and drops sources that were stopped or are gone.
    const float dt = paused_ ? 0.0f : world().clock().unscaled_delta_time();
    size_t kept = 0;
    for (size_t i = 0; i < timed_sources_.size(); ++i) {
        AudioSource* s = timed_sources_[i].get();
        // Compacts in place: kept never passes i, so no unread entry is overwritten. If the second
        // of three sources has ended, the third moves to index 1 and the resize leaves two.
        if (s && s->run_clock(dt)) timed_sources_[kept++] = timed_sources_[i];
    }
    timed_sources_.resize(kept);
}

}  // namespace platform
