/*
 * Sums playing voices into one stereo buffer. Clips are only ever appended, so a clip id is a
 * lasting index into clips_, and add_voice() checks it once so that run() can index without
 * checking. A voice carries its own read position from one mix() to the next.
 */
#include "app/window/AudioMixer.h"

#include <algorithm>

namespace frontend {

int AudioMixer::add_clip(std::vector<float> stereo) {
    // A trailing half frame is dropped, so 5 floats become 2 whole frames.
    if (stereo.size() % 2) stereo.pop_back();
    clips_.push_back(std::move(stereo));
    return static_cast<int>(clips_.size()) - 1;
}

void AudioMixer::add_voice(Voice v) {
    if (v.clip < 0 || v.clip >= clip_count() || clips_[v.clip].empty()) return;
    // Past the limit the oldest voice makes room: a burst of clicks must not grow without end.
    if (static_cast<int>(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back(std::move(v));
}

void AudioMixer::play_once(int clip, float gain, Group group) {
    Voice v;
    v.clip = clip;
    v.gain = gain;
    v.group = group;
    add_voice(std::move(v));
}

void AudioMixer::start_source(const std::string& key, int clip, float gain, bool loop) {
    // Keeps one voice per key; the old one stops even if the new clip is then refused.
    stop_source(key);
    Voice v;
    v.clip = clip;
    v.gain = gain;
    v.loop = loop;
    v.group = Group::Sources;
    v.key = key;
    add_voice(std::move(v));
}

void AudioMixer::stop_source(const std::string& key) {
    // One-shots have an empty key, so an empty argument must not match them.
    std::erase_if(voices_, [&](const Voice& v) { return !v.key.empty() && v.key == key; });
}

bool AudioMixer::source_playing(const std::string& key) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.key == key; });
}

void AudioMixer::stop_sources() {
    std::erase_if(voices_, [](const Voice& v) { return v.group == Group::Sources; });
}

void AudioMixer::start_music(int clip) {
    music_.clip = clip >= 0 && clip < clip_count() ? clip : -1;
    music_.pos = 0;
    music_.loop = true;
}

bool AudioMixer::run(Voice& v, float* out, int frames, float gain) {
    const std::vector<float>& c = clips_[v.clip];
    const size_t length = c.size() / 2;
    for (int i = 0; i < frames; ++i) {
        if (v.pos >= length) {
            if (!v.loop) return false;
            v.pos = 0;
        }
        out[2 * i] += c[2 * v.pos] * gain;
        out[2 * i + 1] += c[2 * v.pos + 1] * gain;
        ++v.pos;
    }
    // A one-shot that ends exactly with the buffer is dropped now, not one mix later.
    return v.loop || v.pos < length;
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    if (music_.clip >= 0 && music_.clip < clip_count() && !music_held_ && !clips_[music_.clip].empty())
        run(music_, out, frames, music_.gain * master_);
    std::erase_if(voices_, [&](Voice& v) {
        // Returning before run() leaves the position untouched, so a held source resumes where it
        // stopped.
        if (v.group == Group::Sources && sources_held_) return false;
        return !run(v, out, frames, v.gain * master_);
    });
    // Voices add up: two samples of 0.8 make 1.6, which is cut to 1.0.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace frontend
