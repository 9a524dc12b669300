#pragma once
// The rendering-quality presets, numbered 0 (lowest) to 5 (highest). The game picks one by
// number (the settings screen uses 3 and 4); the renderer reads what the current one sets.
#include <array>
#include <string>

namespace platform {

struct QualityPreset {
    std::string name;
    int pixel_light_count;  // per-pixel lights per object; the rest are per vertex
    bool shadows;           // real-time shadows on
    bool soft_shadows;      // filtered shadow edges
    float shadow_distance;  // metres from the camera within which shadows are drawn
    int anti_aliasing;      // multisample count: 0 (off), 2, 4 or 8
    int texture_quality;    // mip levels skipped: 0 full resolution, 1 half, 2 quarter
    float lod_bias;         // level-of-detail distance factor
    int vsync_count;        // 0 off, 1 every vertical blank
};

inline constexpr int kQualityLevelCount = 6;

/// The six presets, index = quality level.
const std::array<QualityPreset, kQualityLevelCount>& quality_presets();

}  // namespace platform
