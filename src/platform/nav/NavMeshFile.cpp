/*
 * Turns a built mesh into one checksummed block of bytes and back, and turns down bytes whose
 * values fall outside what Detour is given by the build. encode and decode go through the same
 * fields in the same order, so a change in one needs its twin in the other and a new kVersion.
 * decode narrows step by step: magic, checksum, versions, header ranges, then each tile through
 * check_tile, which relies on the grid having passed check_grid. write and read put the disk
 * around these two and report failures as text.
 */
#include "platform/nav/NavMeshFile.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include "platform/core/AtomicFile.h"

namespace platform {

namespace {

constexpr char kMagic[8] = {'M', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};
// Same bounds as the build: a 32-bit dtPolyRef with at least 10 bits of salt.
constexpr int kMaxTileBits = 14;
// Tile and polygon bits share these 22: a grid of 100 tiles needs 7 tile bits (128 >= 100), which
// leaves at most 15 for polygons.
constexpr int kRefBits = 22;
constexpr uint64_t kMaxTileBytes = 64u << 20;
constexpr float kMaxCoordinate = 1.0e7f;

// The multiplication is meant to wrap at 64 bits. A matching sum shows that the bytes are the ones
// written, not that their values make sense, so decode still checks ranges afterwards.
uint64_t fnv1a(const unsigned char* p, size_t n) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Appends values back to back, in memory byte order and without padding. The width in the file is
// sizeof(T), which is why encode names int32_t or uint32_t for its integers instead of letting the
// type be deduced.
class Writer {
public:
    std::vector<unsigned char> out;
    template <typename T>
    void put(T v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out.insert(out.end(), b, b + sizeof(T));
    }
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        out.insert(out.end(), b, b + n);
    }
};

// Every read is bounds-checked; after the first short read all further reads fail too.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> b) : b_(b) {}
    template <typename T>
    bool get(T& v) {
        // pos_ never passes the size, so this subtraction cannot wrap. On a short read v keeps its
        // old value, and callers have to look at the result or at ok() before they use it.
        if (b_.size() - pos_ < sizeof(T)) return fail();
        std::memcpy(&v, b_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool bytes(size_t n, std::vector<unsigned char>& out) {
        if (b_.size() - pos_ < n) return fail();
        out.assign(b_.data() + pos_, b_.data() + pos_ + n);
        pos_ += n;
        return true;
    }
    size_t pos() const { return pos_; }
    bool ok() const { return ok_; }

private:
    bool fail() {
        ok_ = false;
        // With the position at the end nothing remains, so a later get fails as well. ok_ never
        // turns true again, which lets decode read a run of fields and ask once.
        pos_ = b_.size();
        return false;
    }
    std::span<const unsigned char> b_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Copies one of the tile's arrays out of the bytes, which may sit at any alignment.
template <typename T>
void copy_out(std::vector<T>& to, const unsigned char* from) {
    // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
    // The caller has to know that `from` holds enough bytes; check_tile shows it with its size
    // equation.
    if (!to.empty()) std::memcpy(to.data(), from, to.size() * sizeof(T));
}

bool finite_all(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Vertices as far out as the build allows, with room: beyond it squared distances overflow and
// Detour's nearest-point search finds no edge at all.
bool in_range(const std::vector<float>& v) {
    // Written as "not within" because a NaN fails every comparison: it is refused here along with
    // infinities. An empty array passes, as a tile may have no detail vertices.
    for (float x : v)
        if (!(std::fabs(x) <= kMaxCoordinate)) return false;
    return true;
}

std::string check_grid(const NavMeshGrid& g) {
    if (!(std::isfinite(g.cell_size) && g.cell_size > 0.0f && std::isfinite(g.cell_height) &&
          g.cell_height > 0.0f))
        return "cell size or height is not a positive number";
    if (g.tile_size < 1 || g.tile_size > (1 << 20)) return "tile size out of range";
    // Each side is bounded before the product, which is taken in 64 bits. 128 x 128 is 16384,
    // exactly 2^14, and passes; 129 x 128 is refused.
    if (g.tiles_x < 1 || g.tiles_z < 1 || g.tiles_x > (1 << kMaxTileBits) ||
        g.tiles_z > (1 << kMaxTileBits) ||
        static_cast<long long>(g.tiles_x) * g.tiles_z > (1ll << kMaxTileBits))
        return "tile count out of range";
    for (int a = 0; a < 3; ++a)
        if (!(std::fabs(g.bmin[a]) <= kMaxCoordinate && std::fabs(g.bmax[a]) <= kMaxCoordinate &&
              g.bmin[a] <= g.bmax[a]))
            return "bounds out of range";
    if (!(static_cast<float>(g.tile_size) * g.cell_size <= kMaxCoordinate))
        return "tile width out of range";
    if (g.tile_bits < 0 || g.poly_bits < 0 || g.poly_bits > 20 ||
        g.tile_bits + g.poly_bits > kRefBits ||
        (1ll << g.tile_bits) < static_cast<long long>(g.tiles_x) * g.tiles_z)
        return "polygon reference bits out of range";
    return {};
}

std::string check_settings(const NavMeshSettings& s) {
    const float f[] = {s.agent_radius,  s.agent_height, s.max_climb,
                       s.max_slope_deg, s.cell_size,    s.cell_height};
    if (!finite_all(f, 6)) return "settings are not numbers";
    const int p = static_cast<int>(s.partition);
    // Layers serves as the upper limit here and in decode, so an enumerator added after it needs
    // both tests moved.
    if (p < 0 || p > static_cast<int>(NavPartition::Layers)) return "unknown partition";
    return {};
}

}  // namespace

std::filesystem::path NavMeshFile::beside(const std::filesystem::path& scene_file) {
    std::string name = scene_file.filename().string();
    constexpr std::string_view kScene = ".scene.json";
    // The longer ending is tried first because it also ends in ".json": the other way round
    // "Town.scene.json" would become "Town.scene.navmesh". A name with neither ending is kept
    // whole, so "Town.txt" gives "Town.txt.navmesh".
    if (name.ends_with(kScene))
        name.resize(name.size() - kScene.size());
    else if (name.ends_with(".json"))
        name.resize(name.size() - 5);
    return scene_file.parent_path() / (name + kSuffix);
}

std::vector<unsigned char> NavMeshFile::encode(uint64_t key, const NavMeshData& data) {
    Writer w;
    w.bytes(kMagic, sizeof(kMagic));
    w.put<uint32_t>(kVersion);
    // The tiles are raw Detour structs, so their layout hangs on Detour's own version as much as
    // on this format's.
    w.put<uint32_t>(DT_NAVMESH_VERSION);
    w.put<uint64_t>(key);
    const NavMeshGrid& g = data.grid;
    w.put(g.cell_size);
    w.put(g.cell_height);
    w.put<int32_t>(g.tile_size);
    w.put<int32_t>(g.tiles_x);
    w.put<int32_t>(g.tiles_z);
    for (float v : g.bmin) w.put(v);
    for (float v : g.bmax) w.put(v);
    w.put<int32_t>(g.tile_bits);
    w.put<int32_t>(g.poly_bits);
    const NavMeshSettings& s = data.settings;
    for (float v : {s.agent_radius, s.agent_height, s.max_climb, s.max_slope_deg, s.cell_size,
                    s.cell_height})
        w.put(v);
    w.put<int32_t>(s.tile_size);
    w.put<int32_t>(s.max_cells);
    w.put<int32_t>(static_cast<int32_t>(s.partition));
    w.put<int32_t>(data.polygons);
    w.put<uint32_t>(static_cast<uint32_t>(data.tiles.size()));
    for (const NavMeshTileData& t : data.tiles) {
        w.put<int32_t>(t.x);
        w.put<int32_t>(t.z);
        w.put<int32_t>(t.polygons);
        // The size goes ahead of the data because decode has no other way to find where the tile
        // ends.
        w.put<uint32_t>(static_cast<uint32_t>(t.data.size()));
        w.bytes(t.data.data(), t.data.size());
    }
    // The argument is worked out before put appends to the buffer, so the sum covers everything
    // written so far and not itself.
    w.put<uint64_t>(fnv1a(w.out.data(), w.out.size()));
    // Without the move this would copy the buffer: w.out is a member, not a local variable, so it
    // is not moved on return by itself.
    return std::move(w.out);
}

std::shared_ptr<NavMeshData> NavMeshFile::decode(std::span<const unsigned char> bytes,
                                                 uint64_t& key, std::string& error) {
    // Detour's tile data is in the machine's byte order; the file is little-endian.
    if constexpr (std::endian::native != std::endian::little) {
        error = "baked navmeshes are little-endian; this machine is not";
        return nullptr;
    }
    // 16 bytes, magic plus checksum, are the least that lets the size subtractions below stay at
    // or above zero.
    if (bytes.size() < sizeof(kMagic) + sizeof(uint64_t) ||
        std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        error = "not a baked navmesh (no MSNAVMSH header)";
        return nullptr;
    }
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - sizeof(stored), sizeof(stored));
    // Tested before any field is read, so a flipped bit in the version or a count is reported as
    // damage and not as a strange value.
    if (fnv1a(bytes.data(), bytes.size() - sizeof(stored)) != stored) {
        error = "checksum mismatch (truncated or damaged)";
        return nullptr;
    }
    // The reader ends where the checksum begins, so no field can run into it.
    Reader r(bytes.first(bytes.size() - sizeof(stored)));
    char magic[8];
    // Steps over the magic, which was compared above.
    for (char& c : magic) r.get(c);
    uint32_t version = 0, detour_version = 0;
    r.get(version);
    r.get(detour_version);
    // A body too short to hold the versions leaves them at 0, which is not kVersion, so it ends
    // here as well.
    if (version != kVersion || detour_version != static_cast<uint32_t>(DT_NAVMESH_VERSION)) {
        error = "format version " + std::to_string(version) + "/" +
                std::to_string(detour_version) + ", this program reads " +
                std::to_string(kVersion) + "/" + std::to_string(DT_NAVMESH_VERSION);
        return nullptr;
    }
    // The caller's key is set before the grid and the tiles are checked; it means something only
    // when the result is not null.
    r.get(key);
    auto out = std::make_shared<NavMeshData>();
    NavMeshGrid& g = out->grid;
    int32_t i32 = 0;
    r.get(g.cell_size);
    r.get(g.cell_height);
    r.get(i32), g.tile_size = i32;
    r.get(i32), g.tiles_x = i32;
    r.get(i32), g.tiles_z = i32;
    for (float& v : g.bmin) r.get(v);
    for (float& v : g.bmax) r.get(v);
    r.get(i32), g.tile_bits = i32;
    r.get(i32), g.poly_bits = i32;
    NavMeshSettings& s = out->settings;
    for (float* v : {&s.agent_radius, &s.agent_height, &s.max_climb, &s.max_slope_deg,
                     &s.cell_size, &s.cell_height})
        r.get(*v);
    r.get(i32), s.tile_size = i32;
    r.get(i32), s.max_cells = i32;
    r.get(i32);
    // The range is tested on the integer, before the cast to the enum.
    if (i32 < 0 || i32 > static_cast<int32_t>(NavPartition::Layers)) {
        error = "unknown partition " + std::to_string(i32);
        return nullptr;
    }
    s.partition = static_cast<NavPartition>(i32);
    r.get(i32), out->polygons = i32;
    uint32_t tiles = 0;
    r.get(tiles);
    // One test answers for the header reads above, since a short read sticks in the reader.
    if (!r.ok()) {
        error = "truncated header";
        return nullptr;
    }
    if (std::string e = check_grid(g); !e.empty()) return error = "grid: " + e, nullptr;
    if (std::string e = check_settings(s); !e.empty()) return error = e, nullptr;
    // Has to follow check_grid, which makes both sides positive and their product at most 16384;
    // that also caps the resize below whatever count the file claims. Fewer tiles than grid cells
    // is fine, because the build leaves out tiles that fail.
    if (tiles > static_cast<uint64_t>(g.tiles_x) * static_cast<uint64_t>(g.tiles_z)) {
        error = std::to_string(tiles) + " tiles in a grid of " + std::to_string(g.tiles_x) +
                " x " + std::to_string(g.tiles_z);
        return nullptr;
    }
    std::set<std::pair<int, int>> seen;
    long long polygons = 0;
    out->tiles.resize(tiles);
    for (uint32_t i = 0; i < tiles; ++i) {
        NavMeshTileData& t = out->tiles[i];
        uint32_t size = 0;
        r.get(i32), t.x = i32;
        r.get(i32), t.z = i32;
        r.get(i32), t.polygons = i32;
        r.get(size);
        // The length is tested before any tile bytes are copied, both against the fixed limit and,
        // in bytes(), against what remains.
        if (!r.ok() || size > kMaxTileBytes || !r.bytes(size, t.data)) {
            error = "tile " + std::to_string(i) + " is truncated";
            return nullptr;
        }
        // emplace runs only for a position inside the grid, and its `second` is false when an
        // earlier tile already took that position.
        if (t.x < 0 || t.z < 0 || t.x >= g.tiles_x || t.z >= g.tiles_z ||
            !seen.emplace(t.x, t.z).second) {
            error = "tile " + std::to_string(i) + " is outside the grid or repeated";
            return nullptr;
        }
        // Must come before the header copy below: it makes sure that the data is at least as long
        // as a dtMeshHeader.
        if (std::string e = check_tile(t.data, g); !e.empty()) {
            error = "tile " + std::to_string(t.x) + "," + std::to_string(t.z) + ": " + e;
            return nullptr;
        }
        dtMeshHeader h;
        std::memcpy(&h, t.data.data(), sizeof(h));
        // The grid's z is Detour's tile y. The position and count stored beside the tile must
        // agree with those inside it, as Detour places the tile by its own header.
        if (h.x != t.x || h.y != t.z || h.polyCount != t.polygons) {
            error = "tile " + std::to_string(i) + " does not match its data";
            return nullptr;
        }
        polygons += t.polygons;
    }
    // A tile count that is too low would otherwise pass with whole tiles left unread.
    if (r.pos() != bytes.size() - sizeof(stored)) {
        error = "bytes after the last tile";
        return nullptr;
    }
    if (polygons != out->polygons) {
        error = "polygon count does not match the tiles";
        return nullptr;
    }
    return out;
}

// Gives the first problem found. The order matters: counts are bounded first, the total size is
// derived from them, and only then are the arrays copied out. `grid` must have passed check_grid,
// since poly_bits is used as a shift.
std::string NavMeshFile::check_tile(std::span<const unsigned char> tile, const NavMeshGrid& grid) {
    if (tile.size() < sizeof(dtMeshHeader)) return "shorter than a tile header";
    // Everything is read through copies: the bytes may sit at any alignment (a fuzzer's input).
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "not Detour tile data of this version";
    if (h.layer != 0) return "layer " + std::to_string(h.layer);
    // addTile threads a free list through the links: it needs at least one.
    if (h.maxLinkCount < 1 || h.vertCount < 3) return "no links or vertices";
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount,
                          h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                          h.bvNodeCount};
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return "a count out of range";
    // A polygon's index has to fit in poly_bits of its reference: 8 bits allow 256 polygons,
    // numbered 0 to 255.
    if (h.polyCount == 0 || h.polyCount > (1 << grid.poly_bits)) return "polygon count out of range";
    // dtPoly stores its vertex indices as 16-bit numbers.
    if (h.vertCount > 0xffff) return "too many vertices";
    // The build makes no off-mesh connections; Detour would trust their indices.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "off-mesh connections";
    if (h.detailMeshCount != h.polyCount) return "detail meshes do not match the polygons";
    // A binary tree over n polygons has 2n - 1 nodes, and Detour sets aside 2n.
    if (h.bvNodeCount > 2 * h.polyCount) return "bounding-volume tree too big";
    const float hf[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor};
    if (!finite_all(hf, 4)) return "header values are not numbers";
    for (int a = 0; a < 3; ++a)
        if (!(std::fabs(h.bmin[a]) <= kMaxCoordinate && std::fabs(h.bmax[a]) <= kMaxCoordinate))
            return "tile bounds out of range";
    for (int a = 0; a < 3; ++a) {
        // Inverted bounds are turned down first, as a negative extent would slip under the limit
        // below. With a factor of 4 an extent of 32 gives 128 and passes; 20000 gives 80000, too
        // much for 16 bits.
        if (h.bmin[a] > h.bmax[a]) return "bounds are inverted";
        // Queries quantize a box clipped to the tile into 16 bits with this factor.
        if (h.bvNodeCount > 0 && !((h.bmax[a] - h.bmin[a]) * h.bvQuantFactor < 65535.0f))
            return "tree quantization out of range";
    }
    // A zero or negative factor would pass the limit above. A tile without a tree may have any
    // finite factor.
    if (h.bvNodeCount > 0 && !(h.bvQuantFactor > 0.0f)) return "tree quantization out of range";

    // The layout dtNavMesh::addTile assumes.
    auto al = [](uint64_t n) { return (n + 3) & ~uint64_t(3); };
    // al rounds up to a multiple of 4, as Detour aligns its arrays: 13 becomes 16 and 16 stays.
    // The sums are in 64 bits, so counts up to 2^24 cannot wrap them.
    const uint64_t header = al(sizeof(dtMeshHeader));
    const uint64_t verts = al(sizeof(float) * 3ull * h.vertCount);
    const uint64_t polys = al(sizeof(dtPoly) * uint64_t(h.polyCount));
    const uint64_t links = al(sizeof(dtLink) * uint64_t(h.maxLinkCount));
    const uint64_t dmeshes = al(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount));
    const uint64_t dverts = al(sizeof(float) * 3ull * h.detailVertCount);
    const uint64_t dtris = al(4ull * h.detailTriCount);
    const uint64_t bv = al(sizeof(dtBVNode) * uint64_t(h.bvNodeCount));
    // Equality is asked for because addTile finds each array by adding up the same sizes; the
    // copies below rely on it to stay inside the tile.
    if (header + verts + polys + links + dmeshes + dverts + dtris + bv != tile.size())
        return "its size does not match its header";

    const unsigned char* p = tile.data() + header;
    std::vector<float> v(3ull * h.vertCount);
    copy_out(v, p);
    if (!in_range(v)) return "vertices are not numbers in range";
    p += verts;
    std::vector<dtPoly> pl(h.polyCount);
    copy_out(pl, p);
    // The links are skipped unread: addTile writes them anew.
    p += polys + links;
    for (const dtPoly& poly : pl) {
        // Comes before the loop, which indexes the fixed arrays verts and neis by this count.
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
            return "a polygon with " + std::to_string(poly.vertCount) + " vertices";
        if (poly.getType() != DT_POLYTYPE_GROUND) return "a polygon of unknown type";
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.verts[k] >= h.vertCount) return "a polygon vertex out of range";
            // Without DT_EXT_LINK the value is 0 for no neighbour, or the neighbour's index plus
            // one. So polyCount itself is allowed: in a tile of 10 polygons, 10 means polygon 9.
            // With the flag the low byte tells the tile side of a portal.
            const unsigned short n = poly.neis[k];
            if (n & DT_EXT_LINK) {
                if ((n & 0xff) > 7 && (n & 0xff) != 0xff) return "a portal of unknown side";
            } else if (n > h.polyCount) {
                return "a neighbour out of range";
            }
        }
    }
    std::vector<dtPolyDetail> dm(h.detailMeshCount);
    copy_out(dm, p);
    p += dmeshes;
    for (int i = 0; i < h.detailMeshCount; ++i) {
        const dtPolyDetail& d = dm[i];
        // Widened before adding: in 32 bits a base of 4294967295 plus 2 would wrap to 1 and pass.
        if (uint64_t(d.vertBase) + d.vertCount > uint64_t(h.detailVertCount) ||
            uint64_t(d.triBase) + d.triCount > uint64_t(h.detailTriCount))
            return "a detail mesh out of range";
    }
    std::vector<float> dv(3ull * h.detailVertCount);
    copy_out(dv, p);
    if (!in_range(dv)) return "detail vertices are not numbers in range";
    p += dverts;
    const unsigned char* tris = p;
    for (int i = 0; i < h.detailMeshCount; ++i) {
        // Indices below the polygon's vertCount mean its own corners, the rest its detail
        // vertices. With 5 corners and 2 detail vertices the limit is 7, and index 6 is the second
        // detail vertex. pl[i] exists because detailMeshCount equals polyCount.
        const int limit = pl[i].vertCount + dm[i].vertCount;
        bool outline = false;
        for (unsigned t = 0; t < dm[i].triCount; ++t) {
            const unsigned char* tri = tris + 4ull * (dm[i].triBase + t);
            for (int k = 0; k < 3; ++k) {
                if (tri[k] >= limit) return "a detail triangle out of range";
                // The fourth byte holds two flag bits per edge: bits 0-1 for edge 0, 2-3 for edge
                // 1, 4-5 for edge 2. A value of 0x10 marks edge 2. A polygon without detail
                // triangles never sets `outline` and is refused too.
                if ((tri[3] >> (2 * k)) & DT_DETAIL_EDGE_BOUNDARY) outline = true;
            }
        }
        // The nearest point to a position off a polygon is looked for on these outline edges;
        // Detour finds none to start from otherwise.
        if (!outline) return "a polygon whose detail mesh has no outline edge";
    }
    p += dtris;
    std::vector<dtBVNode> nodes(h.bvNodeCount);
    copy_out(nodes, p);
    for (const dtBVNode& n : nodes) {
        // A leaf holds a polygon index, an inner node the negative number of nodes to skip when
        // its box is missed. A tree over 4 polygons has 7 nodes and its root holds -7, so no jump
        // needs to be longer than the node count.
        if (n.i >= h.polyCount || n.i < -h.bvNodeCount) return "a tree node out of range";
        for (int a = 0; a < 3; ++a)
            if (n.bmin[a] > n.bmax[a]) return "a tree node with inverted bounds";
    }
    return {};
}

bool NavMeshFile::write(const std::filesystem::path& file, uint64_t key, const NavMeshData& data,
                        std::string& error) {
    const std::vector<unsigned char> bytes = encode(key, data);
    std::string why;
    // The bytes are complete before the disk is touched.
    if (!write_file_atomically(file, bytes, why)) {
        error = "cannot write " + file.string() + ": " + why;
        return false;
    }
    return true;
}

std::shared_ptr<NavMeshData> NavMeshFile::read(const std::filesystem::path& file, uint64_t& key,
                                               std::string& error) {
    // Binary mode matters on Windows, where text mode would alter line-end bytes and break the
    // checksum.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    // These iterators take raw bytes and skip no whitespace. The extra parentheses keep the line
    // from being parsed as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read the file";
        return nullptr;
    }
    // An empty file ends in decode's header error. Unlike write's, these error texts do not name
    // the file.
    return decode(bytes, key, error);
}

}  // namespace platform
