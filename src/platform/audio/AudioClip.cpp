/*
 * Converts clips from scene JSON and from generic values. Both ways treat null or empty input as
 * "no clip" and leave the target unchanged on failure, but load alone checks the name against the
 * known assets.
 */
#include "platform/audio/AudioClip.h"

namespace platform {

std::string FieldCodec<AudioClip>::load(const Json& j, AudioClip& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = AudioClip();
        return {};
    }
    if (!j.is_string()) return std::string("expected a sound clip name, got ") + json_kind(j);
    std::string name = j.get<std::string>();
    std::string err;
    // An empty err means the name is simply missing; otherwise asset_exists supplied its own
    // message.
    if (!name.empty() && !ctx.asset_exists("sound", name, err))
        return err.empty() ? "no sound clip '" + name + "'" : err;
    out = AudioClip(std::move(name));
    return {};
}

bool FieldCodec<AudioClip>::set(AudioClip& v, const Value& in) {
    if (in.empty()) return v = AudioClip(), true;
    if (const std::string* s = in.get_if<std::string>()) return v = AudioClip(*s), true;
    return false;
}

}  // namespace platform
