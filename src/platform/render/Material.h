#pragma once
// Material: a shared set of material properties on a scene object. Renderers that name it draw
// with it, so switching its "_MainTex" or "_TintColor" changes every one of them at once (the
// guns' material, the bullets' material). Game code holds it as Handle<Material>.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/render/MaterialProperties.h"

namespace platform {

template <typename T>
class Type;

class Material : public Component {
public:
    MaterialProperties properties;

    // Shorthands for the properties, by property name.
    /// The same as properties' functions of those names (defaults and warnings included).
    Vec4 get_color(std::string_view name) const { return properties.get_color(name); }
    void set_color(std::string_view name, const Vec4& c) { properties.set_color(name, c); }
    const std::string& get_texture(std::string_view name) const { return properties.get_texture(name); }
    void set_texture(std::string_view name, std::string t) { properties.set_texture(name, std::move(t)); }
    Vec2 get_texture_offset(std::string_view name) const { return properties.get_texture_offset(name); }
    void set_texture_offset(std::string_view name, Vec2 o) { properties.set_texture_offset(name, o); }

    static void describe(Type<Material>& t);
};

}  // namespace platform
