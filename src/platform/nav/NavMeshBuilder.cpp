/*
 * Turns marked triangles into Detour navmesh tiles using Recast. plan comes first: it measures the
 * input and fixes cell sizes, tile layout and the bit split of polygon references; the grid it
 * fills is then passed to build and hash. build classifies triangles by slope, sorts them into
 * tiles and runs build_tile for the tiles on several threads, which share read-only input and
 * write to separate result slots. hash condenses the same input, settings and grid into one
 * number, so equal builds can be recognised.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>

namespace platform {

namespace {

// Recast keeps span heights in 13 bits and clearances in 8; the grid must fit both.
constexpr float kMaxSpanCells = 8000.0f;
// plan raises the cell height to honour this: an agent 2 units tall needs cells of at least 2 /
// 250 = 0.008 units.
constexpr float kMaxHeightCells = 250.0f;
// Coordinates beyond this are bad data (a shape flung to infinity), not a level.
constexpr float kMaxExtent = 1.0e6f;
// Tile bits + polygon bits of a 32-bit dtPolyRef; Detour needs at least 10 bits of salt.
constexpr int kRefBits = 22;
// At the full 14 tile bits, 22 - 14 = 8 bits remain for polygons, which is 256 per tile.
constexpr int kMaxTileBits = 14;
constexpr int kMaxVertsPerPoly = 6;
// Region sizes are areas in cells: isolated regions under 64 cells are dropped, and those under
// 400 are merged into a neighbour where possible.
constexpr int kMinRegionCells = 8 * 8;
constexpr int kMergeRegionCells = 20 * 20;
constexpr float kEdgeMaxLen = 12.0f;   // units
constexpr float kEdgeMaxError = 1.3f;  // cells
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailMaxErrorCells = 1.0f;

// Smallest number of bits that can number v items: 1 gives 0, 5 gives 3, 8 gives 3. plan keeps v
// within 1 << kMaxTileBits, so the shift stays in range.
int ilog2_ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// Keeps the first error Recast reports for a tile.
class RecastLog : public rcContext {
public:
    // Logging must stay on, because rcContext calls doLog only then; the timers are not needed.
    RecastLog() : rcContext(true) { enableTimer(false); }
    std::string first_error;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && first_error.empty()) first_error.assign(msg, len);
    }
};

// Owns a Recast object and frees it with Recast's own function.
template <typename T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
// build_tile returns early from many steps, and these pointers free whatever was allocated up to
// that point.
template <typename T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastFree<T, Free>>;

// What every tile of one build shares.
struct Shared {
    // These are references, so the arguments of build must outlive all workers; build joins its
    // threads before it returns.
    const NavMeshInput& input;
    const NavMeshSettings& settings;
    const NavMeshGrid& grid;
    std::vector<unsigned char> walkable;  // per triangle: RC_WALKABLE_AREA or RC_NULL_AREA
    int walkable_height = 0;
    int walkable_climb = 0;
    int walkable_radius = 0;
    int border = 0;
};

// Holds triangle numbers, not copies. A triangle that reaches across a tile edge or into a border
// is listed in several jobs.
struct TileJob {
    int x = 0;
    int z = 0;
    std::vector<int> walkable_tris;  // triangle numbers
    std::vector<int> obstacle_tris;
};

// Builds one tile; false with `error` when Recast fails. An empty tile is success with no data.
bool build_tile(const Shared& s, const TileJob& job, NavMeshTileData& out, std::string& error) {
    const NavMeshGrid& g = s.grid;
    const float cs = g.cell_size;
    const float ch = g.cell_height;
    const float tile_world = static_cast<float>(g.tile_size) * cs;
    // Cells per side with the border on both sides: a tile_size of 64 and a border of 4 give 72.
    const int size = g.tile_size + 2 * s.border;
    // The box is widened by the border so that erosion and regions near the edge see the
    // neighbour's geometry, and adjoining tiles agree there. With 16-unit tiles, a 1-unit border
    // and the grid starting at 0, tile 1 covers 15 to 33.
    float bmin[3] = {g.bmin[0] + job.x * tile_world - s.border * cs, g.bmin[1],
                     g.bmin[2] + job.z * tile_world - s.border * cs};
    float bmax[3] = {g.bmin[0] + (job.x + 1) * tile_world + s.border * cs, g.bmax[1],
                     g.bmin[2] + (job.z + 1) * tile_world + s.border * cs};
    RecastLog ctx;
    auto fail = [&](const char* step) {
        error = std::string(step) + (ctx.first_error.empty() ? "" : ": " + ctx.first_error);
        return false;
    };

    RecastPtr<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, cs, ch))
        return fail("heightfield");

    const float* verts = s.input.verts.data();
    const int nv = static_cast<int>(s.input.verts.size() / 3);
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Refills the shared index and area lists for one rasterizing pass. Triangles do not share
    // vertices, so triangle 2 uses vertices 6, 7 and 8.
    auto gather = [&](const std::vector<int>& list, bool obstacle) {
        tris.clear();
        areas.clear();
        for (int t : list) {
            tris.insert(tris.end(), {3 * t, 3 * t + 1, 3 * t + 2});
            areas.push_back(obstacle ? RC_NULL_AREA : s.walkable[t]);
        }
    };
    // Walkable shapes first; obstacles after them with no flag merging, so a span that an
    // obstacle tops is never walkable even when the floor under it is.
    gather(job.walkable_tris, false);
    if (!tris.empty() &&
        !rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *hf, s.walkable_climb))
        return fail("rasterize");
    gather(job.obstacle_tris, true);
    if (!tris.empty() && !rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(),
                                               static_cast<int>(areas.size()), *hf, 0))
        return fail("rasterize obstacles");

    // This filter has to come before the ledge filter: it can make spans walkable again, which
    // would undo the ledge filter's work. The last one removes floor without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, s.walkable_climb, *hf);
    rcFilterLedgeSpans(&ctx, s.walkable_height, s.walkable_climb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, s.walkable_height, *hf);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, s.walkable_height, s.walkable_climb, *hf, *chf))
        return fail("compact heightfield");
    // The later steps read only the compact form, so the memory goes back early while other tiles
    // are being built.
    hf.reset();

    // The low-hanging filter above may have made the top of a low obstacle walkable again, and a
    // box thinner than a cell merges into the floor: mark each obstacle face's footprint
    // unwalkable, before erosion so the agent radius is kept from it too.
    const float climb_world = static_cast<float>(s.walkable_climb) * ch;
    for (int t : job.obstacle_tris) {
        const float* a = verts + 9 * t;
        const float* b = a + 3;
        const float* c = a + 6;
        // The y part of the cross product is twice the triangle's area seen from above. Its sign
        // depends on the winding, so only the size is compared.
        const float cross_y = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        if (std::fabs(cross_y) < cs * cs * 0.01f) continue;  // a wall: its raster spans do it
        // The band reaches down by one climb to catch the floor under a low face, and up by two
        // cells to absorb rounding. A face at 0.3 with a climb of 0.4 and cells of 0.2 marks
        // heights from -0.1 to 0.7.
        const float lo = std::min({a[1], b[1], c[1]}) - climb_world;
        const float hi = std::max({a[1], b[1], c[1]}) + 2.0f * ch;
        rcMarkConvexPolyArea(&ctx, a, 3, lo, hi, RC_NULL_AREA, *chf);
    }
    // Pulls the walkable area back from walls and obstacles by the agent's radius, so the agent
    // can be treated as a point on the mesh. A radius of 0 skips the step.
    if (s.walkable_radius > 0 && !rcErodeWalkableArea(&ctx, s.walkable_radius, *chf))
        return fail("erode");

    bool regions = false;
    switch (s.settings.partition) {
        case NavPartition::Watershed:
            // Watershed regions grow from the distance field, so it must be built first; the other
            // two partitions do without it.
            regions = rcBuildDistanceField(&ctx, *chf) &&
                      rcBuildRegions(&ctx, *chf, s.border, kMinRegionCells, kMergeRegionCells);
            break;
        case NavPartition::Monotone:
            regions =
                rcBuildRegionsMonotone(&ctx, *chf, s.border, kMinRegionCells, kMergeRegionCells);
            break;
        case NavPartition::Layers:
            regions = rcBuildLayerRegions(&ctx, *chf, s.border, kMinRegionCells);
            break;
    }
    if (!regions) return fail("regions");

    RecastPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    // Recast wants this length in cells: 12 units at 0.25 per cell is 48. The minimum of 1 matters
    // because 0 would turn edge splitting off.
    const int max_edge = std::max(1, static_cast<int>(kEdgeMaxLen / cs));
    if (!cset || !rcBuildContours(&ctx, *chf, kEdgeMaxError, max_edge, *cset))
        return fail("contours");
    // Nothing walkable survived the filters and erosion. out.data stays empty, and build leaves
    // such a tile out.
    if (cset->nconts == 0) return true;

    RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, kMaxVertsPerPoly, *pmesh)) return fail("polygons");
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * kDetailSampleCells,
                                         ch * kDetailMaxErrorCells, *dmesh))
        return fail("detail mesh");
    chf.reset();
    cset.reset();
    if (pmesh->npolys == 0) return true;
    // Recast stores vertex numbers in 16 bits and reserves 0xffff as the mark for no vertex.
    if (pmesh->nverts >= 0xffff) {
        error = "too many vertices in one tile (" + std::to_string(pmesh->nverts) +
                "); use a smaller tile_size";
        return false;
    }
    // Polygon numbers have to fit the bits plan left for them: with 9 bits, a tile holds at most
    // 512.
    if (pmesh->npolys > (1 << g.poly_bits)) {
        error = "too many polygons in one tile (" + std::to_string(pmesh->npolys) +
                "); use a smaller tile_size";
        return false;
    }
    // One area (0, walkable) and flag 1 << area: the default query filter rejects flags 0.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        pmesh->flags[i] = 1;
    }

    dtNavMeshCreateParams p;
    // Zeroing also covers the fields not set below, so the tile gets no off-mesh connections.
    std::memset(&p, 0, sizeof(p));
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour takes the agent's size in world units, unlike the Recast steps above. The climb is
    // the one already rounded down to whole cells.
    p.walkableHeight = s.settings.agent_height;
    p.walkableRadius = s.settings.agent_radius;
    p.walkableClimb = climb_world;
    p.tileX = job.x;
    // Detour's second tile coordinate is the grid's z.
    p.tileY = job.z;
    p.tileLayer = 0;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cs;
    p.ch = ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int data_size = 0;
    if (!dtCreateNavMeshData(&p, &data, &data_size)) {
        error = "Detour tile data";
        return false;
    }
    out.x = job.x;
    out.z = job.z;
    out.polygons = pmesh->npolys;
    // Detour allocated the buffer, so the bytes are copied out and the buffer is returned through
    // dtFree.
    out.data.assign(data, data + data_size);
    dtFree(data);
    return true;
}

// FNV-1a over n bytes, continuing from the value in h. Calls chain, so their order and the byte
// layout of the data are part of the result.
void add_bytes(uint64_t& h, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
}

}  // namespace

bool NavMeshBuilder::plan(const NavMeshInput& input, const NavMeshSettings& settings,
                          NavMeshGrid& grid, std::string& error) {
    float lo[3] = {INFINITY, INFINITY, INFINITY};
    float hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    bool any_walkable = false;
    for (size_t t = 0; t < input.triangle_count(); ++t) {
        for (int v = 0; v < 3; ++v) {
            const float* p = &input.verts[9 * t + 3 * v];
            // Obstacles only matter where there is floor, but their height does.
            for (int a = 0; a < 3; ++a) {
                if (input.obstacle[t] && a != 1) continue;
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
        }
        any_walkable = any_walkable || !input.obstacle[t];
    }
    if (!any_walkable) {
        error = "nothing walkable is marked";
        return false;
    }
    // The first test is negated so that a NaN extent, such as infinity minus infinity, is rejected
    // too.
    for (int a = 0; a < 3; ++a)
        if (!(hi[a] - lo[a] <= kMaxExtent) || std::fabs(lo[a]) > kMaxExtent ||
            std::fabs(hi[a]) > kMaxExtent) {
            error = "the marked shapes reach beyond 1,000,000 units; check for a misplaced shape";
            return false;
        }

    // Without a set cell size, three cells span the agent's radius: 0.6 gives 0.2.
    float cs = settings.cell_size > 0.0f
                   ? settings.cell_size
                   : (settings.agent_radius > 0.0f ? settings.agent_radius / 3.0f : 0.1f);
    // If the floor needs more than max_cells, cells grow to fit: 1000 by 1000 units with a limit
    // of 4,000,000 cells gives sqrt(1,000,000 / 4,000,000) = 0.5.
    const double area = static_cast<double>(hi[0] - lo[0]) * (hi[2] - lo[2]);
    if (area / (double(cs) * cs) > settings.max_cells)
        cs = static_cast<float>(std::sqrt(area / settings.max_cells));
    float ch = settings.cell_height;
    const float y_range = hi[1] - lo[1] + 4.0f * ch;
    // Tall levels get coarser height cells: a range of 2000 units needs at least 2000 / 8000 =
    // 0.25. The range already counts the padding of two cells above and below.
    ch = std::max({ch, y_range / kMaxSpanCells, settings.agent_height / kMaxHeightCells});

    grid.cell_size = cs;
    grid.cell_height = ch;
    // Flat floors give a zero-height box; pad it so the rasterizer keeps their spans.
    grid.bmin[0] = lo[0];
    grid.bmin[1] = lo[1] - 2.0f * ch;
    grid.bmin[2] = lo[2];
    grid.bmax[0] = hi[0];
    grid.bmax[1] = hi[1] + 2.0f * ch;
    grid.bmax[2] = hi[2];
    const int w = std::max(1, static_cast<int>(std::ceil((hi[0] - lo[0]) / cs)));
    const int h = std::max(1, static_cast<int>(std::ceil((hi[2] - lo[2]) / cs)));
    // tile_size must be positive, since it is a divisor here. It doubles until the tile count
    // fits: 20,000 by 20,000 cells at 64 make 313 x 313 = 97,969 tiles, at 128 still 24,649, and
    // at 256 they make 6,241, below the limit of 16,384.
    int ts = settings.tile_size;
    auto tiles = [&] { return static_cast<long long>((w + ts - 1) / ts) * ((h + ts - 1) / ts); };
    while (tiles() > (1ll << kMaxTileBits)) ts *= 2;
    grid.tile_size = ts;
    grid.tiles_x = (w + ts - 1) / ts;
    grid.tiles_z = (h + ts - 1) / ts;
    grid.tile_bits = ilog2_ceil(static_cast<unsigned>(grid.tiles_x * grid.tiles_z));
    // Bits not needed for tiles go to polygons: 6,241 tiles take 13 bits and leave 9. A single
    // tile takes none, and the cap of 20 applies.
    grid.poly_bits = std::min(kRefBits - grid.tile_bits, 20);
    return true;
}

std::shared_ptr<NavMeshData> NavMeshBuilder::build(const NavMeshInput& input,
                                                   const NavMeshSettings& settings,
                                                   const NavMeshGrid& grid,
                                                   std::vector<std::string>& errors) {
    const auto start = std::chrono::steady_clock::now();
    Shared s{input, settings, grid, {}, 0, 0, 0, 0};
    const float cs = grid.cell_size;
    const float ch = grid.cell_height;
    // Sizes become whole cells, rounded so the agent is never underestimated: height and radius
    // up, climb down. With ch 0.25 and cs 0.2, height 2 gives 8, climb 0.6 gives 2 and radius 0.5
    // gives 3, so the border is 6. Recast needs a height of at least 3.
    s.walkable_height = std::max(3, static_cast<int>(std::ceil(settings.agent_height / ch)));
    s.walkable_climb = static_cast<int>(std::floor(settings.max_climb / ch));
    s.walkable_radius = static_cast<int>(std::ceil(settings.agent_radius / cs));
    s.border = s.walkable_radius + 3;

    // Winding is not part of the ShapeSource contract, so the slope test is two-sided.
    const float cos_slope = std::cos(settings.max_slope_deg / 180.0f * 3.14159265f);
    const size_t nt = input.triangle_count();
    s.walkable.assign(nt, RC_NULL_AREA);
    for (size_t t = 0; t < nt; ++t) {
        // Obstacles keep RC_NULL_AREA, as do slopes that are too steep; both are still rasterized,
        // so they block the space they fill.
        if (input.obstacle[t]) continue;
        const float* a = &input.verts[9 * t];
        const float e0[3] = {a[3] - a[0], a[4] - a[1], a[5] - a[2]};
        const float e1[3] = {a[6] - a[0], a[7] - a[1], a[8] - a[2]};
        const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                            e0[0] * e1[1] - e0[1] * e1[0]};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // The ratio is the cosine of the slope: with a 45 degree limit (0.707), a 30 degree face
        // (0.866) passes and a 60 degree one (0.5) does not. The length test keeps degenerate
        // triangles out of the division.
        if (len > 0.0f && std::fabs(n[1]) / len >= cos_slope) s.walkable[t] = RC_WALKABLE_AREA;
    }

    // Put each triangle in every tile its footprint (plus the tile border) touches.
    std::vector<TileJob> jobs(static_cast<size_t>(grid.tiles_x) * grid.tiles_z);
    for (int z = 0; z < grid.tiles_z; ++z)
        for (int x = 0; x < grid.tiles_x; ++x) {
            jobs[z * grid.tiles_x + x].x = x;
            jobs[z * grid.tiles_x + x].z = z;
        }
    const float tile_world = grid.tile_size * cs;
    const float pad = s.border * cs;
    for (size_t t = 0; t < nt; ++t) {
        const float* a = &input.verts[9 * t];
        const float minx = std::min({a[0], a[3], a[6]}), maxx = std::max({a[0], a[3], a[6]});
        const float minz = std::min({a[2], a[5], a[8]}), maxz = std::max({a[2], a[5], a[8]});
        // Padding can push a triangle past the grid, so the tile number is clamped. With 16-unit
        // tiles from 0 and a pad of 1, a triangle from 14 to 15.5 spans 13 to 16.5 and lands in
        // tiles 0 and 1.
        auto cell = [&](float v, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((v - origin) / tile_world)), 0,
                              count - 1);
        };
        // plan ignores the x and z of obstacles, so they may lie outside the grid. Without this
        // test, the clamp would put them into the edge tiles.
        if (maxx + pad < grid.bmin[0] || minx - pad > grid.bmax[0] || maxz + pad < grid.bmin[2] ||
            minz - pad > grid.bmax[2])
            continue;
        const int x0 = cell(minx - pad, grid.bmin[0], grid.tiles_x);
        const int x1 = cell(maxx + pad, grid.bmin[0], grid.tiles_x);
        const int z0 = cell(minz - pad, grid.bmin[2], grid.tiles_z);
        const int z1 = cell(maxz + pad, grid.bmin[2], grid.tiles_z);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                TileJob& j = jobs[z * grid.tiles_x + x];
                (input.obstacle[t] ? j.obstacle_tris : j.walkable_tris)
                    .push_back(static_cast<int>(t));
            }
    }

    // One slot per job, sized before the threads start: a worker writes only to the slots it has
    // claimed, so no lock is needed.
    std::vector<NavMeshTileData> results(jobs.size());
    std::vector<std::string> tile_errors(jobs.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (;;) {
            // Claims the next job for this thread alone; a number past the end means the work is
            // used up.
            const size_t i = next.fetch_add(1);
            if (i >= jobs.size()) return;
            // Obstacles alone cannot produce floor, so the tile stays empty without an error.
            if (jobs[i].walkable_tris.empty()) continue;
            try {
                if (!build_tile(s, jobs[i], results[i], tile_errors[i]) && tile_errors[i].empty())
                    tile_errors[i] = "failed";
            } catch (const std::exception& e) {
                // An exception leaving a thread would end the process, so it becomes this tile's
                // error and its data is dropped.
                tile_errors[i] = e.what();
                results[i].data.clear();
            }
        }
    };
    // hardware_concurrency may return 0. The calling thread counts as one worker: 16 cores and 3
    // jobs give two new threads plus this one.
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const size_t want = std::min<size_t>({hw, 8, jobs.size()});
    std::vector<std::thread> threads;
    for (size_t i = 1; i < want; ++i) {
        try {
            threads.emplace_back(worker);
        } catch (const std::exception&) {
            break;  // no more threads: the others (and this one) do the rest
        }
    }
    worker();
    // The results may be read only after this, and the workers use locals of this function by
    // reference.
    for (std::thread& t : threads) t.join();

    auto out = std::make_shared<NavMeshData>();
    out->grid = grid;
    out->settings = settings;
    for (size_t i = 0; i < jobs.size(); ++i) {
        // A failed tile adds an error but does not discard the others. Going through the jobs in
        // order makes the output independent of thread timing.
        if (!tile_errors[i].empty())
            errors.push_back("tile " + std::to_string(jobs[i].x) + "," + std::to_string(jobs[i].z) +
                             ": " + tile_errors[i]);
        if (results[i].data.empty()) continue;
        out->polygons += results[i].polygons;
        out->tiles.push_back(std::move(results[i]));
    }
    out->build_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return out;
}

uint64_t NavMeshBuilder::hash(const NavMeshInput& input, const NavMeshSettings& settings,
                              const NavMeshGrid& grid) {
    uint64_t h = 14695981039346656037ull;
    const uint32_t version[] = {kVersion, static_cast<uint32_t>(DT_NAVMESH_VERSION)};
    add_bytes(h, version, sizeof(version));
    // Hashing the count first keeps inputs of different lengths from running into the fields that
    // follow.
    const uint64_t n = input.triangle_count();
    add_bytes(h, &n, sizeof(n));
    // plan() refuses coordinates beyond 1e6, so the scaled values fit comfortably.
    auto quantized = [](float v) { return static_cast<int64_t>(std::llround(double(v) * 4096.0)); };
    for (float v : input.verts) {
        // Rounding to 1/4096 unit turns 0.5 into 2048, and gives 0.0 and -0.0 the same bytes.
        const int64_t q = quantized(v);
        add_bytes(h, &q, sizeof(q));
    }
    add_bytes(h, input.obstacle.data(), input.obstacle.size());
    // Cell sizes come from the grid, not the settings, because plan may have enlarged them; the
    // tile size below is taken from there for the same reason.
    const float f[] = {settings.agent_radius,  settings.agent_height, settings.max_climb,
                       settings.max_slope_deg, grid.cell_size,        grid.cell_height};
    for (float v : f) {
        const int64_t q = quantized(v);
        add_bytes(h, &q, sizeof(q));
    }
    const int32_t i[] = {grid.tile_size, grid.tiles_x, grid.tiles_z,
                         static_cast<int32_t>(settings.partition)};
    add_bytes(h, i, sizeof(i));
    return h;
}

}  // namespace platform
