/*
 * Keeps a short list of built meshes ordered by last use, so position alone decides which one is
 * dropped. Finding and storing both move their mesh to the front, and the tail past the capacity
 * is cut.
 */
#include "platform/nav/NavMeshCache.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Most recently used first. Main thread only, like the scene loads that fill it.
std::vector<std::pair<uint64_t, std::shared_ptr<const NavMeshData>>>& entries() {
    static std::vector<std::pair<uint64_t, std::shared_ptr<const NavMeshData>>> e;
    return e;
}

}  // namespace

std::shared_ptr<const NavMeshData> NavMeshCache::find(uint64_t key) {
    auto& e = entries();
    auto it = std::find_if(e.begin(), e.end(), [&](const auto& x) { return x.first == key; });
    if (it == e.end()) return nullptr;
    // Moves just the hit: with keys A B C D, finding C leaves C A B D.
    std::rotate(e.begin(), it, it + 1);
    return e.front().second;
}

void NavMeshCache::store(uint64_t key, std::shared_ptr<const NavMeshData> data) {
    auto& e = entries();
    e.erase(std::remove_if(e.begin(), e.end(), [&](const auto& x) { return x.first == key; }),
            e.end());
    e.insert(e.begin(), {key, std::move(data)});
    if (e.size() > kCapacity) e.resize(kCapacity);
}

void NavMeshCache::clear() {
    entries().clear();
}

}  // namespace platform
