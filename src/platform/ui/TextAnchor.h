#pragma once
// Where text sits inside its rectangle. Scene files spell it by name ("MiddleCenter") or by
// its number 0..8 in this order.
#include "platform/core/FieldCodec.h"

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// "UpperLeft" ... "LowerRight".
const char* text_anchor_name(TextAnchor a);

template <>
struct FieldCodec<TextAnchor> {
    static std::string load(const Json& j, TextAnchor& out, LoadContext& ctx);
    static Value get(const TextAnchor& v) { return Value(static_cast<int>(v)); }
    static bool set(TextAnchor& v, const Value& in);
};

}  // namespace platform
