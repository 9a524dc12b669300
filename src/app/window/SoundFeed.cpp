/*
 * Carries the sound service's call log and current state over to the mixer, once per update. A
 * finished scene load first silences the old sources, then new log entries are replayed in order,
 * then sources that ended by themselves are swept out, and last the volumes and pauses are set.
 * Sequence numbers make sure an entry is applied once.
 */
#include "app/window/SoundFeed.h"

#include "app/window/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Sound.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace frontend {

using platform::SoundCall;

void SoundFeed::update(platform::World& world, AudioMixer& mixer, const ClipId& clip_id) {
    auto* sound = world.find_service<platform::Sound>();
    if (!sound) return;
    // A scene load destroyed the old scene's audio sources with it.
    if (auto* scenes = world.find_service<platform::SceneManager>()) {
        // -1 marks the first update, which only notes the count and stops nothing.
        if (loads_seen_ >= 0 && scenes->loads_completed() != loads_seen_) {
            mixer.stop_sources();
            sources_.clear();
        }
        loads_seen_ = scenes->loads_completed();
    }
    for (const platform::SoundEvent& e : sound->log()) {
        // Relies on numbers that start above 0 and rise through the log; a lower one after a
        // higher one would be skipped.
        if (e.seq <= seen_) continue;
        seen_ = e.seq;
        switch (e.call) {
            case SoundCall::PlayUi:
                if (int id = clip_id(e.clip); id >= 0) mixer.play_once(id, e.volume);
                break;
            case SoundCall::PlayMusic: mixer.start_music(clip_id(e.clip)); break;
            case SoundCall::StopMusic: mixer.stop_music(); break;
            case SoundCall::SourcePlay: {
                const int id = clip_id(e.clip);
                if (id < 0) break;
                bool loop = false;
                // Looping is read from the live component, not from the event; if the source is
                // already gone, it plays unlooped until the sweep below stops it.
                if (auto* src = world.find_path(e.source).get_component<platform::AudioSource>())
                    loop = src->loop;
                mixer.start_source(e.source, id, e.volume, loop);
                sources_.insert(e.source);
                break;
            }
            case SoundCall::SourcePlayOneShot:
                // Not entered in sources_, so the sweep never cuts a one-shot short.
                if (int id = clip_id(e.clip); id >= 0)
                    mixer.play_once(id, e.volume, AudioMixer::Group::Sources);
                break;
            case SoundCall::SourceStop:
                mixer.stop_source(e.source);
                sources_.erase(e.source);
                break;
            default: break;  // volumes and pauses: the state below says it all
        }
    }
    // A source that stopped without a recorded stop (its clip ran out, its object went).
    for (auto it = sources_.begin(); it != sources_.end();) {
        auto* src = world.find_path(*it).get_component<platform::AudioSource>();
        if (!src || !src->is_playing()) {
            mixer.stop_source(*it);
            it = sources_.erase(it);
        } else {
            ++it;
        }
    }
    // Track and music volume multiply, so 0.5 and 0.8 give 0.4. Either pause flag holds the music.
    mixer.set_music(sound->music_track_volume() * sound->music_volume(),
                    sound->music_paused() || sound->paused());
    mixer.set_sources_held(sound->paused());
    mixer.set_master(sound->listener_volume());
}

}  // namespace frontend
