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
    /// Reads a name ("UpperLeft" ... "LowerRight") or its number 0..8; "" or what is wrong.
    static std::string load(const Json& j, TextAnchor& out, LoadContext& ctx);
    /// The anchor as its number.
    static Value get(const TextAnchor& v) { return Value(static_cast<int>(v)); }
    /// Takes a number 0..8 or a name; false (v untouched) for anything else.
    static bool set(TextAnchor& v, const Value& in);
};

}  // namespace platform
