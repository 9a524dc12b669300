#pragma once
// Engine internal: the baked navmesh shipped beside a scene (scenes/<Scene>.navmesh), so a level
// load skips the Recast build. The file holds the key of what the build read (the marked
// shapes and the settings, NavMeshBuilder::hash) and the Detour tiles it made; a load uses it
// only when its key is the scene's. Everything read from the file is checked before Detour sees
// it: a damaged file is an error, never a crash.
//
// Layout (little-endian): "MSNAVMSH", u32 format version, u32 Detour tile version, u64 key,
// the grid, the settings, i32 polygons, u32 tile count, per tile (i32 x, z, polygons, u32 size,
// the Detour tile data), u64 checksum (FNV-1a of every byte before it).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/nav/NavMeshBuilder.h"

namespace platform {

class NavMeshFile {
public:
    static constexpr const char* kSuffix = ".navmesh";
    static constexpr uint32_t kVersion = 1;

    /// The baked file of a scene file: "X.scene.json" -> "X.navmesh" in the same folder.
    static std::filesystem::path beside(const std::filesystem::path& scene_file);

    /// The file's bytes for the mesh and the key of the input it was built from (decode reads it).
    static std::vector<unsigned char> encode(uint64_t key, const NavMeshData& data);
    /// The mesh and its key, or null with `error` saying what is wrong with the bytes.
    static std::shared_ptr<NavMeshData> decode(std::span<const unsigned char> bytes,
                                               uint64_t& key, std::string& error);

    /// Writes through a temporary file and a rename, so a reader never sees half a file.
    static bool write(const std::filesystem::path& file, uint64_t key, const NavMeshData& data,
                      std::string& error);
    /// False with `error` when the file cannot be read or is damaged.
    static std::shared_ptr<NavMeshData> read(const std::filesystem::path& file, uint64_t& key,
                                             std::string& error);

    /// Checks one Detour tile's data as dtNavMesh::addTile and the queries will use it: sizes,
    /// indices, numbers. "" when it is sound.
    static std::string check_tile(std::span<const unsigned char> tile, const NavMeshGrid& grid);
};

}  // namespace platform
