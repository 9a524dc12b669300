#include "platform/app/QualityPreset.h"

namespace platform {

const std::array<QualityPreset, kQualityLevelCount>& quality_presets() {
    // Anti-aliasing only from level 4: multisampling is what costs most on phones' fill rate.
    static const std::array<QualityPreset, kQualityLevelCount> presets = {{
        {"Very Low", 0, false, false, 15.0f, 0, 1, 0.3f, 0},
        {"Low", 0, false, false, 20.0f, 0, 0, 0.4f, 0},
        {"Medium", 1, true, false, 20.0f, 0, 0, 0.7f, 1},
        {"High", 2, true, true, 40.0f, 0, 0, 1.0f, 1},
        {"Very High", 3, true, true, 70.0f, 2, 0, 1.5f, 1},
        {"Ultra", 4, true, true, 150.0f, 4, 0, 2.0f, 1},
    }};
    return presets;
}

}  // namespace platform
