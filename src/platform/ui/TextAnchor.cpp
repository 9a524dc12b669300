/*
 * Converts text anchors to and from names and numbers, using the enum value as the index into one
 * name table. load() explains a failure in the string it returns, while set() just returns false;
 * both leave the target untouched then.
 */
#include "platform/ui/TextAnchor.h"

namespace platform {

namespace {
// Same order as the enum: index 4 is MiddleCenter. Reordering one without the other would change
// what the names mean.
constexpr const char* kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                  "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr int kCount = 9;
}  // namespace

const char* text_anchor_name(TextAnchor a) {
    const int i = static_cast<int>(a);
    return i >= 0 && i < kCount ? kNames[i] : "?";
}

std::string FieldCodec<TextAnchor>::load(const Json& j, TextAnchor& out, LoadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (int i = 0; i < kCount; ++i)
            if (s == kNames[i]) {
                out = static_cast<TextAnchor>(i);
                return {};
            }
        return "unknown alignment '" + s +
               "' (expected UpperLeft, UpperCenter, UpperRight, "
               "MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter or LowerRight)";
    }
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        // Checked as 64-bit before the cast, so a huge number cannot wrap into the range.
        if (v < 0 || v >= kCount) return "alignment number out of range 0..8";
        out = static_cast<TextAnchor>(v);
        return {};
    }
    return std::string("expected an alignment name, got ") + json_kind(j);
}

bool FieldCodec<TextAnchor>::set(TextAnchor& v, const Value& in) {
    // A number outside 0..8 falls through to the name test, which it fails too.
    if (const int* i = in.get_if<int>(); i && *i >= 0 && *i < kCount) {
        v = static_cast<TextAnchor>(*i);
        return true;
    }
    if (const std::string* s = in.get_if<std::string>())
        for (int i = 0; i < kCount; ++i)
            if (*s == kNames[i]) {
                v = static_cast<TextAnchor>(i);
                return true;
            }
    return false;
}

}  // namespace platform
