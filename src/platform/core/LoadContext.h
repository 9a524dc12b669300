#pragma once
// What a field codec may ask of the loader while it reads one field of one component.
#include <string>
#include <string_view>

#include "platform/core/SceneObject.h"

namespace platform {

class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// Resolves a path of names (from the scene root, or from a template's root inside a
    /// template; "." is that root). On failure returns null and sets `error`.
    virtual SceneObject resolve(std::string_view path, std::string& error) = 0;
    /// True when a template of that name exists and loads; otherwise sets `error`.
    virtual bool template_exists(std::string_view name, std::string& error) = 0;
    /// True when the named asset (sound clip, sprite, texture...) of the kind is known.
    virtual bool asset_exists(std::string_view kind, std::string_view name, std::string& error) {
        return true;
    }
};

}  // namespace platform
