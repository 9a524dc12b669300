#pragma once
// The menu's sky: six clouds from its templates on its first frame, and one more for each cloud
// that drifts off the left edge. A cloud starts at (15, 2..4, 0) under this object, unturned.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

class CloudBackdrop : public platform::Behaviour {
public:
    static constexpr int kStartClouds = 6;
    static constexpr float kStartX = 15.0f;

    std::vector<platform::TemplateName> clouds;  // six cloud templates

    void on_start() override;
    /// Places one copy of a random cloud template at the right edge.
    void CreateCloud();

    static void describe(platform::Type<CloudBackdrop>& t);
};
