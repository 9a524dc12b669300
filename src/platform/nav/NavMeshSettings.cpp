/*
 * Reads navmesh settings from JSON on top of the values the caller already has, so a key left out
 * keeps its value. Unknown keys are turned down first; then each setting is read into a copy as
 * long as no error has come up. The copy replaces the caller's settings only at the end, so a bad
 * file changes nothing.
 */
#include "platform/nav/NavMeshSettings.h"

#include <cmath>

namespace platform {

namespace {

// Reads one number into `out` when the key is present; "" or what is wrong.
std::string read_number(const Json& j, const char* key, float lo, float hi, float& out) {
    if (!j.contains(key)) return {};
    const Json& v = j[key];
    if (!v.is_number()) return std::string(key) + ": expected a number, got " + json_kind(v);
    const double d = v.get<double>();
    // Compared as a double, before narrowing, so 1e300 is reported with its value instead of being
    // forced into a float. Both limits are allowed.
    if (!std::isfinite(d) || d < lo || d > hi)
        return std::string(key) + ": " + std::to_string(d) + " is outside " + std::to_string(lo) +
               " .. " + std::to_string(hi);
    out = static_cast<float>(d);
    return {};
}

std::string read_int(const Json& j, const char* key, int lo, int hi, int& out) {
    if (!j.contains(key)) return {};
    const Json& v = j[key];
    // Goes by how the number is written: 64 passes, 64.0 is a floating-point value in the JSON and
    // is refused.
    if (!v.is_number_integer())
        return std::string(key) + ": expected a whole number, got " + json_kind(v);
    // Taken as 64 bits so that 5000000000 meets the limits as it stands and is not cut to an int
    // first.
    const auto i = v.get<int64_t>();
    if (i < lo || i > hi)
        return std::string(key) + ": " + std::to_string(i) + " is outside " + std::to_string(lo) +
               " .. " + std::to_string(hi);
    out = static_cast<int>(i);
    return {};
}

}  // namespace

std::string NavMeshSettings::from_json(const Json& j, NavMeshSettings& out) {
    if (!j.is_object())
        return std::string("expected an object of navmesh settings, got ") + json_kind(j);
    // A key added here also needs its read below and its name in the message.
    static const char* const kKeys[] = {"agent_radius", "agent_height", "max_climb",
                                        "max_slope",    "cell_size",    "cell_height",
                                        "tile_size",    "max_cells",    "partition"};
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known)
            return "unknown key '" + key +
                   "' (known: agent_radius, agent_height, max_climb, max_slope, cell_size, "
                   "cell_height, tile_size, max_cells, partition)";
    }
    NavMeshSettings s = out;
    std::string err;
    if (err.empty()) err = read_number(j, "agent_radius", 0.0f, 100.0f, s.agent_radius);
    if (err.empty()) err = read_number(j, "agent_height", 0.01f, 1000.0f, s.agent_height);
    if (err.empty()) err = read_number(j, "max_climb", 0.0f, 1000.0f, s.max_climb);
    if (err.empty()) err = read_number(j, "max_slope", 0.0f, 89.0f, s.max_slope_deg);
    // 0 means "derive from the agent radius"; below a millimetre is a typo, not a wish.
    if (err.empty()) err = read_number(j, "cell_size", 0.0f, 100.0f, s.cell_size);
    // 0.0005 passes the range above and is stopped here. The merged value is tested, so one that
    // came in with `out` counts too.
    if (err.empty() && s.cell_size != 0.0f && s.cell_size < 0.001f)
        err = "cell_size: use 0 (derived from agent_radius) or at least 0.001";
    if (err.empty()) err = read_number(j, "cell_height", 0.001f, 100.0f, s.cell_height);
    if (err.empty()) err = read_int(j, "tile_size", 16, 1024, s.tile_size);
    if (err.empty()) err = read_int(j, "max_cells", 1024, 64 * 1024 * 1024, s.max_cells);
    if (err.empty() && j.contains("partition")) {
        const Json& p = j["partition"];
        // get<std::string>() throws on another type, so a number or null is led to the same error
        // as an unknown name.
        const std::string name = p.is_string() ? p.get<std::string>() : std::string();
        if (name == "watershed")
            s.partition = NavPartition::Watershed;
        else if (name == "monotone")
            s.partition = NavPartition::Monotone;
        else if (name == "layers")
            s.partition = NavPartition::Layers;
        else
            err = "partition: expected \"watershed\", \"monotone\" or \"layers\"";
    }
    if (!err.empty()) return err;
    out = s;
    return {};
}

}  // namespace platform
