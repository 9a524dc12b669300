/*
 * Maps layer names to the numbers 0..31 and builds bit masks from them. One shared table of 32
 * strings is behind every lookup: it starts with the built-in names, load() replaces it as a whole
 * and reset() restores it. A mask is computed from the table as it stands at the call, so one made
 * before load() keeps the old numbers.
 */
#include "platform/core/Layers.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace platform {

namespace {
std::array<std::string, Layers::kCount> built_in() {
    std::array<std::string, Layers::kCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Player";
    n[9] = "Enemy";
    n[10] = "Ground";
    return n;
}
}  // namespace

std::array<std::string, Layers::kCount>& Layers::names() {
    static std::array<std::string, kCount> n = built_in();
    return n;
}

void Layers::reset() { names() = built_in(); }

int Layers::by_name(std::string_view name) {
    // Unnamed slots hold an empty string, so an empty name would otherwise match the first of
    // them, layer 3.
    if (name.empty()) return -1;
    const auto& n = names();
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& Layers::name_of(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names()[layer] : none;
}

uint32_t Layers::mask(std::initializer_list<std::string_view> list) {
    uint32_t m = 0;
    for (std::string_view n : list) {
        const int l = by_name(n);
        if (l < 0)
            log_error("layers: no layer named '", n, "'; left out of the mask");
        else
            m |= 1u << l;
    }
    return m;
}

std::string Layers::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return "cannot open " + file.string();
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("layers") || !j["layers"].is_object())
        return file.string() + ": expected {\"layers\": {\"Name\": number, ...}}";
    // Filled on the side and copied over only after every entry has passed, so a bad file leaves
    // the current table as it was. Starting from the built-in names drops those of an earlier
    // load.
    auto table = built_in();
    for (auto& [name, value] : j["layers"].items()) {
        // Compared as 64 bits: read as an int, 4294967296 would wrap to layer 0.
        const bool in_range = value.is_number_unsigned()
                                  ? value.get<uint64_t>() < uint64_t(kCount)
                                  : value.is_number_integer() && value.get<int64_t>() >= 0 &&
                                        value.get<int64_t>() < kCount;
        if (!in_range) return file.string() + ": layer '" + name + "' needs a number 0..31";
        const int l = static_cast<int>(value.get<int64_t>());
        // A name keeps one number: {"Player": 12} empties slot 8 before slot 12 is filled.
        for (auto& n : table)
            if (n == name) n.clear();
        table[l] = name;
    }
    names() = table;
    return {};
}

}  // namespace platform
