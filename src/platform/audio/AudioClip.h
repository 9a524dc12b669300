#pragma once
// AudioClip: a sound asset, named. Scene files give the name as text (null or "" for none);
// the front end maps names to sound files.
#include <string>

#include "platform/core/FieldCodec.h"

namespace platform {

struct AudioClip {
    std::string name;

    /// A clip is its asset name; the empty name is "no clip" (a null C string reads as that).
    AudioClip() = default;
    AudioClip(std::string n) : name(std::move(n)) {}
    AudioClip(const char* n) : name(n ? n : "") {}
    /// True for "no clip".
    bool empty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

template <>
struct FieldCodec<AudioClip> {
    /// Text (checked against the known sound assets when the loader has a list), or null.
    static std::string load(const Json& j, AudioClip& out, LoadContext& ctx);
    static Value get(const AudioClip& v) { return Value(v.name); }
    static bool set(AudioClip& v, const Value& in);
};

}  // namespace platform
