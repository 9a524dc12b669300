#pragma once
// A layer mask as a scene field: a number (bits), a layer name, or an array of layer names of
// scenes/layers.json. Converts to and from the plain uint32_t the queries take.
#include <cstdint>
#include <string>

#include "platform/core/FieldCodec.h"
#include "platform/core/Layers.h"

namespace platform {

struct LayerMask {
    uint32_t value = Layers::kAll;

    /// Every layer by default, or the bits given (bit n = layer n); reads back as the bits.
    LayerMask() = default;
    LayerMask(uint32_t bits) : value(bits) {}
    operator uint32_t() const { return value; }
    /// True when the layer (0..31) is in the mask.
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
};

template <>
struct FieldCodec<LayerMask> {
    /// -1 or 4294967295 is every layer; names are looked up in the project's layer table.
    static std::string load(const Json& j, LayerMask& out, LoadContext&);
    static Value get(const LayerMask& v) { return Value(static_cast<int>(v.value)); }
    static bool set(LayerMask& v, const Value& in) {
        if (auto* i = in.get_if<int>()) return v.value = static_cast<uint32_t>(*i), true;
        return false;
    }
};

}  // namespace platform
