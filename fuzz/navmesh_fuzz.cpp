// Baked navmesh files (scenes/<Scene>.navmesh), as found on disk: any bytes give a mesh that
// Detour can hold and query, or a refusal that says why. The checksum would stop most mutations
// at the door, so each input is also tried with its checksum made right.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/nav/NavMeshFile.h"

namespace {

uint64_t fnv1a(const uint8_t* p, size_t n) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// What Navigation does with a read mesh: one dtNavMesh of its grid, every tile added, queries.
void use(const platform::NavMeshData& d) {
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtNavMeshParams p;
    std::memset(&p, 0, sizeof(p));
    std::memcpy(p.orig, d.grid.bmin, sizeof(p.orig));
    p.tileWidth = p.tileHeight = static_cast<float>(d.grid.tile_size) * d.grid.cell_size;
    p.maxTiles = d.grid.tiles_x * d.grid.tiles_z;
    p.maxPolys = 1 << d.grid.poly_bits;
    if (mesh && query && dtStatusSucceed(mesh->init(&p))) {
        for (const platform::NavMeshTileData& t : d.tiles) {
            auto* copy = static_cast<unsigned char*>(dtAlloc(t.data.size(), DT_ALLOC_PERM));
            std::memcpy(copy, t.data.data(), t.data.size());
            if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(t.data.size()),
                                             DT_TILE_FREE_DATA, 0, nullptr)))
                dtFree(copy);
        }
        if (dtStatusSucceed(query->init(mesh, 512))) {
            dtQueryFilter filter;
            // Boxes of a tile around the grid's corners: Detour walks every tile cell a box
            // covers, as Navigation's queries, which clip their boxes to the mesh.
            const float w = p.tileWidth;
            const float half[3] = {w, d.grid.bmax[1] - d.grid.bmin[1] + 1.0f, w};
            float a[3], b[3];
            for (int k = 0; k < 3; ++k) {
                a[k] = d.grid.bmin[k];
                b[k] = d.grid.bmax[k];
            }
            dtPolyRef ra = 0, rb = 0;
            float pa[3], pb[3];
            query->findNearestPoly(a, half, &filter, &ra, pa);
            query->findNearestPoly(b, half, &filter, &rb, pb);
            if (ra && rb) {
                dtPolyRef path[64];
                int n = 0;
                query->findPath(ra, rb, pa, pb, &filter, path, &n, 64);
                float corners[3 * 16];
                int nc = 0;
                if (n > 0)
                    query->findStraightPath(pa, pb, path, n, corners, nullptr, nullptr, &nc, 16);
                float h = 0.0f;
                query->getPolyHeight(ra, pa, &h);
            }
        }
    }
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

void one(std::span<const uint8_t> bytes) {
    uint64_t key = 0;
    std::string error;
    const auto d = platform::NavMeshFile::decode(bytes, key, error);
    if (!d) {
        if (error.empty()) std::abort();  // a refusal always says why
        return;
    }
    use(*d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    one({data, size});
    if (size >= 16) {
        std::vector<uint8_t> fixed(data, data + size);
        const uint64_t h = fnv1a(fixed.data(), size - 8);
        std::memcpy(fixed.data() + size - 8, &h, 8);
        one(fixed);
    }
    return 0;
}
