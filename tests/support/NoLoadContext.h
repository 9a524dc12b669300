#pragma once
// A load context for reading one field alone: it knows no objects and no templates.
#include <string>
#include <string_view>

#include "platform/core/LoadContext.h"
#include "platform/core/SceneObject.h"

namespace testing_support {

struct NoLoadContext : platform::LoadContext {
    platform::SceneObject resolve(std::string_view, std::string& error) override {
        error = "no objects here";
        return {};
    }
    bool template_exists(std::string_view, std::string&) override { return false; }
};

}  // namespace testing_support
