/*
 * Stores a material's colours and texture slots as two lists of name and value pairs, searched
 * from the front by name. Readers fall back to a neutral default for a missing name, while setters
 * overwrite the entry or append one, so a name appears at most once in each list. The texture
 * setters and getters all go through slot(). The codec at the end fills a fresh set from JSON
 * through those same setters and hands it over only when everything in it was valid.
 */
#include "platform/render/MaterialProperties.h"

#include <cmath>

#include "platform/core/Log.h"

namespace platform {

namespace {

// get_texture returns a reference, so the empty name for a missing slot must outlive the call.
const std::string kNoTexture;

bool finite2(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Parses into a local first, so out keeps its value on an error. A number such as 1e300 is valid
// JSON but does not fit a float, and is reported instead of becoming infinite.
std::string load_vec2(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return std::string("expected [u, v], got ") + json_kind(j);
    Vec2 v;
    if (!json_float(j[0], v.x) || !json_float(j[1], v.y))
        return "a number beyond the range of a float in " + j.dump();
    out = v;
    return {};
}

}  // namespace

bool MaterialProperties::has_color(std::string_view name) const {
    for (auto& [n, c] : colors_)
        if (n == name) return true;
    return false;
}

Vec4 MaterialProperties::get_color(std::string_view name) const {
    for (auto& [n, c] : colors_)
        if (n == name) return c;
    // White, which leaves whatever it is multiplied with unchanged.
    return Vec4(1.0f);
}

void MaterialProperties::set_color(std::string_view name, const Vec4& color) {
    if (name.empty()) {
        log_warning("material: a colour without a property name was ignored (use \"_Color\")");
        return;
    }
    for (auto& [n, c] : colors_)
        if (n == name) {
            c = color;
            return;
        }
    colors_.emplace_back(std::string(name), color);
}

// With create set this never returns null, which is why the setters use the result unchecked. A
// new slot starts with TextureSlot's defaults.
TextureSlot* MaterialProperties::slot(std::string_view name, bool create) {
    for (auto& [n, s] : textures_)
        if (n == name) return &s;
    if (!create) return nullptr;
    textures_.emplace_back(std::string(name), TextureSlot{});
    return &textures_.back().second;
}

const TextureSlot* MaterialProperties::slot(std::string_view name) const {
    for (auto& [n, s] : textures_)
        if (n == name) return &s;
    return nullptr;
}

bool MaterialProperties::has_texture(std::string_view name) const { return slot(name) != nullptr; }

const std::string& MaterialProperties::get_texture(std::string_view name) const {
    const TextureSlot* s = slot(name);
    return s ? s->texture : kNoTexture;
}

void MaterialProperties::set_texture(std::string_view name, std::string texture) {
    if (name.empty()) {
        log_warning("material: a texture without a property name was ignored (use \"_MainTex\")");
        return;
    }
    // Only the name changes; an offset or scale set earlier for this slot stays.
    slot(name, true)->texture = std::move(texture);
}

Vec2 MaterialProperties::get_texture_offset(std::string_view name) const {
    const TextureSlot* s = slot(name);
    return s ? s->offset : Vec2(0.0f);
}

void MaterialProperties::set_texture_offset(std::string_view name, Vec2 offset) {
    if (name.empty()) {
        log_warning("material: a texture offset without a property name was ignored");
        return;
    }
    // A bad offset is stored as 0 rather than skipped, so it also replaces an earlier good one.
    if (!finite2(offset)) {
        log_warning("material: texture offset of '", name, "' is not a finite number; 0 used");
        offset = Vec2(0.0f);
    }
    slot(name, true)->offset = offset;
}

Vec2 MaterialProperties::get_texture_scale(std::string_view name) const {
    const TextureSlot* s = slot(name);
    return s ? s->scale : Vec2(1.0f);
}

void MaterialProperties::set_texture_scale(std::string_view name, Vec2 scale) {
    if (name.empty()) {
        log_warning("material: a texture scale without a property name was ignored");
        return;
    }
    if (!finite2(scale)) {
        log_warning("material: texture scale of '", name, "' is not a finite number; 1 used");
        scale = Vec2(1.0f);
    }
    slot(name, true)->scale = scale;
}

// Multiplied per channel: (1, 0.5, 0.5, 1) with (0.5, 1, 1, 0.5) gives (0.5, 0.5, 0.5, 0.5). If
// one of the two is missing, the other comes through unchanged.
Vec4 MaterialProperties::drawn_color() const { return get_color(kColor) * get_color(kTintColor); }

const TextureSlot* MaterialProperties::main_texture() const { return slot(kMainTex); }

// Replaces the set instead of merging into it: properties that the JSON does not name are gone
// afterwards. The first error ends the load and leaves out untouched.
std::string FieldCodec<MaterialProperties>::load(const Json& j, MaterialProperties& out,
                                                 LoadContext& ctx) {
    if (!j.is_object())
        return std::string("expected material properties {\"_Color\": [r, g, b, a]}, got ") +
               json_kind(j);
    MaterialProperties tmp;
    for (auto& [key, value] : j.items()) {
        const std::string where = "'" + key + "': ";
        // Refused here because the setters would only log a warning and drop the value.
        if (key.empty()) return "a property needs a name (\"_Color\", \"_MainTex\")";
        // The properties the renderer draws have a fixed kind.
        const bool colour_name = key == MaterialProperties::kColor || key == MaterialProperties::kTintColor;
        if (colour_name && !value.is_array()) return where + "expected a colour [r, g, b, a], got " + json_kind(value);
        if (key == MaterialProperties::kMainTex && value.is_array())
            return where + "expected a texture name or {\"texture\", \"offset\", \"scale\"}, got an array";
        // For names without a fixed kind the JSON type decides: an array is a colour, a string,
        // null or object a texture.
        if (value.is_array()) {
            Vec4 c;
            std::string err = FieldCodec<Vec4>::load(value, c, ctx);
            if (!err.empty()) return where + err;
            tmp.set_color(key, c);
        } else if (value.is_string() || value.is_null()) {
            // Null makes a slot with an empty texture name, so has_texture is still true for it.
            tmp.set_texture(key, value.is_null() ? std::string() : value.get<std::string>());
        } else if (value.is_object()) {
            // Keys left out keep the slot's defaults, so {"offset": [0.5, 0]} alone is valid and
            // has no texture name.
            TextureSlot s;
            for (auto& [k, v] : value.items()) {
                std::string err;
                if (k == "texture") {
                    if (!v.is_string() && !v.is_null())
                        return where + "texture: expected a texture name, got " + json_kind(v);
                    s.texture = v.is_null() ? std::string() : v.get<std::string>();
                } else if (k == "offset") {
                    err = load_vec2(v, s.offset);
                } else if (k == "scale") {
                    err = load_vec2(v, s.scale);
                } else {
                    return where + "unknown key '" + k + "' (expected \"texture\", \"offset\", \"scale\")";
                }
                // Errors carry their path, for example "'_MainTex': offset: " before the reason.
                if (!err.empty()) return where + k + ": " + err;
            }
            tmp.set_texture(key, s.texture);
            tmp.set_texture_offset(key, s.offset);
            tmp.set_texture_scale(key, s.scale);
        } else {
            return where + "expected a colour [r, g, b, a], a texture name or {\"texture\", "
                           "\"offset\", \"scale\"}, got " + json_kind(value);
        }
    }
    out = std::move(tmp);
    return {};
}

}  // namespace platform
