#pragma once
// Engine internal: turns the marked triangles of a scene into Detour tile data with Recast.
// Tiles are built in parallel; nothing of Recast shows in this header.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavMeshSettings.h"

namespace platform {

/// What the scene gives the build: a triangle soup with one flag per triangle.
struct NavMeshInput {
    std::vector<float> verts;             // x, y, z of 3 vertices per triangle
    std::vector<unsigned char> obstacle;  // per triangle: 1 = obstacle, 0 = walkable candidate
    /// Triangles given (one flag each; verts holds 9 floats per triangle).
    size_t triangle_count() const { return obstacle.size(); }
};

/// The grid a build uses once the settings meet the level's size.
struct NavMeshGrid {
    float cell_size = 0.0f;
    float cell_height = 0.0f;
    int tile_size = 0;  // cells
    int tiles_x = 0;
    int tiles_z = 0;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    int tile_bits = 0;
    int poly_bits = 0;
};

struct NavMeshTileData {
    int x = 0;
    int z = 0;
    int polygons = 0;
    std::vector<unsigned char> data;  // dtCreateNavMeshData output, copied per mesh instance
};

/// A built mesh: enough to make a dtNavMesh from (shared with the cache, never mutated).
struct NavMeshData {
    NavMeshGrid grid;
    NavMeshSettings settings;
    std::vector<NavMeshTileData> tiles;
    int polygons = 0;
    double build_ms = 0.0;
};

class NavMeshBuilder {
public:
    /// The grid for this input: cell size raised to fit max_cells, tiles sized to fit 32-bit
    /// polygon references. False (with error) when the input spans an unusable range.
    static bool plan(const NavMeshInput& input, const NavMeshSettings& settings, NavMeshGrid& grid,
                     std::string& error);
    /// Builds every tile of the grid. Tiles that fail are left out, their error in `errors`.
    static std::shared_ptr<NavMeshData> build(const NavMeshInput& input,
                                              const NavMeshSettings& settings,
                                              const NavMeshGrid& grid,
                                              std::vector<std::string>& errors);
    /// Raise when the build's own constants change: baked meshes of the older build stop
    /// matching and are built again.
    static constexpr uint32_t kVersion = 1;

    /// Key of the input and the grid, for the cache and the baked file. Coordinates count to
    /// 1/4096 unit, so the same scene gives the same key whatever the compiler did with the
    /// last bit of its transforms.
    static uint64_t hash(const NavMeshInput& input, const NavMeshSettings& settings,
                         const NavMeshGrid& grid);
};

}  // namespace platform
