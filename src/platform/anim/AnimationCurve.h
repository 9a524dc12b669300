#pragma once
// AnimationCurve: a number as a function of time, through keys of (time, value) with optional
// tangents; cubic Hermite between keys, the ends held (or the curve repeated with "loop").
// A key without tangents takes the slope of the straight line to its neighbours, so a curve
// written as plain points is piecewise linear.
//
// Scene files: {"keys": [[0, 0], [1, 2, 0.5, 0.5]], "wrap": "clamp" | "loop"} where a key is
// [time, value] or [time, value, in_tangent, out_tangent]; times strictly increase.
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace platform {

class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float in_tangent = 0.0f;
        float out_tangent = 0.0f;
    };
    enum class Wrap { Clamp, Loop };

    AnimationCurve() = default;
    /// Keys sorted by time; tangents as given.
    explicit AnimationCurve(std::vector<Key> keys, Wrap wrap = Wrap::Clamp)
        : keys_(std::move(keys)), wrap_(wrap) {}

    /// The value at `time`; 0 for a curve without keys.
    float evaluate(float time) const;
    /// The keys and wrap mode the curve was made with.
    const std::vector<Key>& keys() const { return keys_; }
    Wrap wrap() const { return wrap_; }

    /// Largest number of keys a scene file may give.
    static constexpr size_t kMaxKeys = 1024;

private:
    std::vector<Key> keys_;
    Wrap wrap_ = Wrap::Clamp;
};

template <>
struct FieldCodec<AnimationCurve> {
    /// Reads {"keys": [...], "wrap": "clamp" | "loop"}; "" or what is wrong.
    static std::string load(const Json& j, AnimationCurve& out, LoadContext&);
};

}  // namespace platform
