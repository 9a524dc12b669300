/*
 * Connects the mixer to an SDL device and loads WAV files on first use. SDL runs callback() on its
 * own thread, so changes to the mixer happen under the device lock, while clips_ is not touched by
 * the callback and needs none. open() has to succeed before update() does anything, and it sets
 * the rate to which clips are converted.
 */
#include "app/window/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/window/AssetName.h"
#include "platform/core/Log.h"

namespace frontend {

AudioOutput::AudioOutput(std::filesystem::path sounds_dir) : dir_(std::move(sounds_dir)) {}

// The device closes before the members are destroyed, because its callback still reads mixer_
// until then.
AudioOutput::~AudioOutput() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool AudioOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::log_warning("sound: no audio device (", SDL_GetError(), "); the game is silent");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    // Only the rate may differ from the request, so the callback can rely on stereo floats; the
    // rate actually obtained is kept in rate_.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        platform::log_warning("sound: no audio device (", SDL_GetError(), "); the game is silent");
        // Undone here because the destructor quits the subsystem only when a device is open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::callback(void* self, uint8_t* stream, int len) {
    auto* out = static_cast<AudioOutput*>(self);
    // One frame is two floats, so 8192 bytes are 1024 frames.
    out->mixer_.mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

int AudioOutput::clip_id(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // Stays -1 on each failing path and is stored all the same, so a bad name is neither tried nor
    // warned about again.
    int id = -1;
    const std::filesystem::path file = dir_ / (name + ".wav");
    if (!is_plain_asset_name(name)) {
        platform::log_warning("sound: clip name '", name,
                              "' is not a plain file name (letters, digits, _ - . and spaces); silent");
    } else if (std::error_code ec; !std::filesystem::is_regular_file(file, ec)) {
        platform::log_warning("sound: no sound file for clip '", name, "' (expected ", file.string(),
                              ec && ec != std::errc::no_such_file_or_directory ? ": " + ec.message() : std::string(),
                              "); it plays silent");
    } else {
        SDL_AudioSpec wav_format{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(file.string().c_str(), &wav_format, &buf, &len)) {
            platform::log_warning("sound: cannot read ", file.string(), " (", SDL_GetError(),
                                  "); clip '", name, "' plays silent");
        } else {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq, AUDIO_F32SYS, 2, rate_) < 0) {
                platform::log_warning("sound: cannot convert ", file.string(), " (", SDL_GetError(), ")");
            } else {
                // SDL converts in place, so the buffer must have room for the largest stage:
                // 16-bit mono to float stereo alone needs four times the bytes.
                std::vector<uint8_t> bytes(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
                std::memcpy(bytes.data(), buf, len);
                cvt.buf = bytes.data();
                cvt.len = static_cast<int>(len);
                if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
                    platform::log_warning("sound: cannot convert ", file.string(), " (", SDL_GetError(), ")");
                } else {
                    // SDL sets len_cvt while converting; a file already in the device's format
                    // keeps its own length.
                    const int out_len = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
                    std::vector<float> samples(static_cast<size_t>(out_len) / sizeof(float));
                    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
                    // Adding a clip can move the clip array while the callback is reading it,
                    // hence the lock.
                    SDL_LockAudioDevice(device_);
                    id = mixer_.add_clip(std::move(samples));
                    SDL_UnlockAudioDevice(device_);
                }
            }
            SDL_FreeWAV(buf);
        }
    }
    clips_.emplace(name, id);
    return id;
}

void AudioOutput::update(platform::World& world) {
    if (!device_) return;
    // Clip files load outside the lock; the mixer changes under it.
    SDL_LockAudioDevice(device_);
    feed_.update(world, mixer_, [this](const std::string& name) {
        if (auto it = clips_.find(name); it != clips_.end()) return it->second;
        // Released for the load, so that reading a file does not hold up the audio callback;
        // clip_id() takes the lock itself for the moment it adds the clip. It is taken again
        // before returning, as the feed goes on changing the mixer.
        SDL_UnlockAudioDevice(device_);
        const int id = clip_id(name);
        SDL_LockAudioDevice(device_);
        return id;
    });
    SDL_UnlockAudioDevice(device_);
}

}  // namespace frontend
