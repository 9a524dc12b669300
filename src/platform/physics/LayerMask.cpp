/*
 * Reads a layer mask from scene JSON in its three accepted forms; an empty string means success,
 * other text is the error, and `out` is written only on success.
 */
#include "platform/physics/LayerMask.h"

namespace platform {

namespace {
std::string name_bit(const Json& name, uint32_t& bits) {
    if (!name.is_string()) return std::string("expected a layer name, got ") + json_kind(name);
    const int layer = Layers::by_name(name.get<std::string>());
    if (layer < 0) return "no layer named '" + name.get<std::string>() + "' in scenes/layers.json";
    // The layer's index is the shift count, so it must stay below 32; naming a layer twice changes
    // nothing.
    bits |= 1u << layer;
    return {};
}
}  // namespace

std::string FieldCodec<LayerMask>::load(const Json& j, LayerMask& out, LoadContext&) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        const int64_t v = j.get<int64_t>();
        if (v < -1 || v > 0xFFFFFFFFll)
            return "layer mask out of range (0..4294967295, or -1 for all)";
        // A number is taken as raw bits: 5 selects layers 0 and 2.
        out.value = v == -1 ? Layers::kAll : static_cast<uint32_t>(v);
        return {};
    }
    uint32_t bits = 0;
    if (j.is_string()) {
        std::string err = name_bit(j, bits);
        if (err.empty()) out.value = bits;
        return err;
    }
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            std::string err = name_bit(j[i], bits);
            if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
        }
        // Layers 3 and 5 give 0x28; an empty array gives 0, which contains no layer.
        out.value = bits;
        return {};
    }
    return std::string(
               "expected a layer mask (a number, a layer name or an array of names), got ") +
           json_kind(j);
}

}  // namespace platform
