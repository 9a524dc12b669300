#pragma once
// Engine internal: built meshes kept in memory by the hash of their input, so loading a scene
// again (or another scene with the same marked shapes) skips the Recast build.
#include <cstdint>
#include <memory>

#include "platform/nav/NavMeshBuilder.h"

namespace platform {

class NavMeshCache {
public:
    static constexpr size_t kCapacity = 4;  // meshes; the least recently used goes first

    /// The mesh built from that key, or null.
    static std::shared_ptr<const NavMeshData> find(uint64_t key);
    /// Keeps the mesh as the most recently used (replacing one of the same key); the least
    /// recently used goes past kCapacity.
    static void store(uint64_t key, std::shared_ptr<const NavMeshData> data);
    /// Forgets every mesh (meshes still held elsewhere live on).
    static void clear();
};

}  // namespace platform
