#pragma once
// How the navmesh of a scene is built: the agent it is built for and the voxel grid. Defaults
// suit a human-sized agent; a scene file may set them in its "navmesh" section (see
// docs/navigation.md).
#include <string>

#include "platform/core/FieldCodec.h"

namespace platform {

/// How Recast splits the walkable area into regions before making polygons.
enum class NavPartition {
    Watershed,  // best polygons, slowest; the default
    Monotone,   // fastest, long thin polygons
    Layers,     // in between; good for small tiles with overlapping floors
};

struct NavMeshSettings {
    float agent_radius = 0.5f;  // units; the mesh keeps this far from walls and obstacles
    float agent_height = 2.0f;  // units of headroom an agent needs
    float max_climb = 0.4f;     // highest step, units
    float max_slope_deg = 45.0f;
    float cell_size = 0.0f;           // units; 0 = agent_radius / 3
    float cell_height = 0.1f;         // units
    int tile_size = 128;              // cells per tile side
    int max_cells = 4 * 1024 * 1024;  // cell budget of the whole level; the cell size grows to fit
    NavPartition partition = NavPartition::Watershed;

    /// Reads a "navmesh" section over the defaults; returns "" or what is wrong (key and fix).
    static std::string from_json(const Json& j, NavMeshSettings& out);
};

}  // namespace platform
