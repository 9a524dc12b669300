#pragma once
// Material properties by name, as shaders see them: colours ("_Color", "_TintColor") and
// textures ("_MainTex") with an offset and a scale. Any name may be set (game code switches
// what it likes); the renderer draws "_Color" x "_TintColor" and "_MainTex".
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"

namespace platform {

/// One texture property: the texture (by asset name, "" none) and how it is laid over the UVs.
struct TextureSlot {
    std::string texture;
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
};

class MaterialProperties {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kTintColor = "_TintColor";
    static constexpr const char* kMainTex = "_MainTex";

    /// True once a colour of that name was set.
    bool has_color(std::string_view name) const;
    /// The colour of that property; white when it was never set.
    Vec4 get_color(std::string_view name) const;
    /// Sets a colour property. An empty name is refused with a warning.
    void set_color(std::string_view name, const Vec4& color);

    /// True once that property's texture, offset or scale was set.
    bool has_texture(std::string_view name) const;
    /// The texture of that property; "" when none.
    const std::string& get_texture(std::string_view name) const;
    /// Sets the texture of a property (offset and scale stay). Empty name: warning.
    void set_texture(std::string_view name, std::string texture);
    /// The UV offset of a texture property ((0, 0) when never set).
    Vec2 get_texture_offset(std::string_view name) const;
    /// Sets the UV offset; non-finite parts read 0 (warning).
    void set_texture_offset(std::string_view name, Vec2 offset);
    /// The UV scale of a texture property ((1, 1) when never set); set: non-finite reads 1 and an
    /// empty name is ignored (warning each).
    Vec2 get_texture_scale(std::string_view name) const;
    void set_texture_scale(std::string_view name, Vec2 scale);

    /// What is drawn: "_Color" x "_TintColor" (each white when unset).
    Vec4 drawn_color() const;
    /// The "_MainTex" slot, or null when it was never set.
    const TextureSlot* main_texture() const;

    /// Every property set, in the order first set (the front end draws from these).
    const std::vector<std::pair<std::string, Vec4>>& colors() const { return colors_; }
    const std::vector<std::pair<std::string, TextureSlot>>& textures() const { return textures_; }

private:
    TextureSlot* slot(std::string_view name, bool create);
    const TextureSlot* slot(std::string_view name) const;

    std::vector<std::pair<std::string, Vec4>> colors_;
    std::vector<std::pair<std::string, TextureSlot>> textures_;
};

/// {"_Color": [r, g, b, a], "_MainTex": "road", "_DetailTex": {"texture": "dirt",
/// "offset": [u, v], "scale": [u, v]}}: a colour is an array, a texture its name or an object.
template <>
struct FieldCodec<MaterialProperties> {
    /// Reads every property; "" or what is wrong (out untouched then).
    static std::string load(const Json& j, MaterialProperties& out, LoadContext& ctx);
};

}  // namespace platform
