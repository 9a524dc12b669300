#pragma once
// A field naming a template of scenes/templates/ (an effect, a projectile...). Scene files give
// the name as text, or null for none; the loader checks that the template exists.
#include <string>

#include "platform/core/FieldCodec.h"

namespace platform {

struct TemplateName {
    std::string name;
    /// True for "no template".
    bool empty() const { return name.empty(); }
    friend bool operator==(const TemplateName&, const TemplateName&) = default;
};

template <>
struct FieldCodec<TemplateName> {
    /// Reads a name, checked to exist (null or "": none); "" or what is wrong (out untouched).
    static std::string load(const Json& j, TemplateName& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return {};
        }
        if (!j.is_string()) return std::string("expected a template name, got ") + json_kind(j);
        std::string err;
        if (!j.get<std::string>().empty() && !ctx.template_exists(j.get<std::string>(), err))
            return err;
        out.name = j.get<std::string>();
        return {};
    }
    /// The name as text; set takes any text, unchecked (false for anything else).
    static Value get(const TemplateName& v) { return Value(v.name); }
    static bool set(TemplateName& v, const Value& in) {
        if (auto* s = in.get_if<std::string>()) return v.name = *s, true;
        return false;
    }
};

}  // namespace platform
