#pragma once
// Engine internal: what the overlap queries search, one LayerIndex per layer.
//
// Each collider in the world is one item of its layer's index: its world box, pose, shape,
// creation order and component, side by side, so a query reads one record per candidate and
// never walks out to Bullet or the component. A query on the "Player" layer then costs the same
// whatever lives on the other layers.
//
// A layer with few items is a plain array scanned in full. A bigger one is also a uniform grid
// over the two widest axes of its items: items sorted by the cell holding their box centre,
// each cell a contiguous run, with a compact copy of each item's box and order beside them that
// a query scans first (a capped query skips the rest of an item that comes too late). Items too big
// for a cell, outside the grid's area, new, or moved into another cell since the grid was built
// wait in the loose array (scanned in full); the grid is rebuilt, at most once per physics step
// unless it has gone badly stale, on the first query that finds too many of them. There are no
// fixed world bounds: the grid covers where most items were when it was built, and anything beyond
// still answers from the loose array.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/ColliderShape.h"

namespace platform {
class Collider;
}

namespace platform::physics_detail {

/// What an overlap test needs of one collider.
struct QueryShape {
    ShapeKind kind = ShapeKind::Box;
    int axis = 1;
    Vec3 half_extents{0.0f};
    float radius = 0.0f;
    float half_segment = 0.0f;
    const btCollisionShape* shape = nullptr;  // meshes: the triangles or the hull
};

/// Where a collider's item sits; kept by the collider's entry, updated by the index.
struct IndexSlot {
    int layer = -1;  // -1: not in any index
    bool loose = false;
    uint32_t index = 0;
};

struct IndexItem {
    Vec3 lo{0.0f}, hi{0.0f};  // world box (a dead grid slot has lo > hi)
    uint32_t order = 0;       // creation order of the collider
    uint32_t cell = 0;        // grid items: the cell they are filed under
    bool trigger = false;
    Collider* collider = nullptr;
    IndexSlot* slot = nullptr;  // null: a dead grid slot
    QueryShape shape;
    btTransform xf = btTransform::getIdentity();  // the shape's world pose
};

class LayerIndex {
public:
    /// Adds an item (its slot must be free); it joins the loose array until the next rebuild.
    void insert(const IndexItem& item, int layer);
    /// Replaces the item already held for item.slot (same layer) with its new box and pose.
    void update(const IndexItem& item);
    /// Drops the item held for the slot.
    void remove(IndexSlot& slot);
    size_t size() const { return live_; }
    /// Rebuilds the grid when too many items have left it; `step` is the physics step count.
    void prepare(int64_t step);

    /// Calls fn(order, item) for each item whose box touches [lo, hi] (and, with `sphere`, the
    /// disk of `radius` about `centre` in the grid's plane), skipping triggers unless
    /// `triggers`. The order comes from the compact copy: fn need not read the item yet.
    template <typename Fn>
    void query(const Vec3& lo, const Vec3& hi, bool sphere, const Vec3& centre, float radius,
               bool triggers, Fn&& fn) const;

    // For tests and diagnostics.
    bool has_grid() const { return grid_.cells > 0; }

private:
    struct Grid {
        int a0 = 0, a1 = 2;  // the axes it spans
        float origin0 = 0.0f, origin1 = 0.0f;
        float cell = 1.0f, inv_cell = 1.0f;
        int n0 = 0, n1 = 0;
        uint32_t cells = 0;
        float ext0 = 0.0f, ext1 = 0.0f;  // largest half size of a grid item along a0, a1
    };
    /// What a query reads of a grid item before anything else.
    struct Head {
        Vec3 lo, hi;
        uint32_t order;
        uint32_t trigger;
        void set(const IndexItem& it) {
            lo = it.lo;
            hi = it.hi;
            order = it.order;
            trigger = it.trigger;
        }
    };
    /// The cell of a point, or false when it lies outside the grid.
    bool cell_of(const Vec3& p, uint32_t& cell) const;
    void add_loose(const IndexItem& item);
    void kill_grid_slot(uint32_t i);
    void rebuild(int64_t step);
    /// Cells [i0, i1] of one axis that [lo, hi] covers; false when none.
    static bool cell_range(float lo, float hi, float origin, float inv_cell, int n, int& i0,
                           int& i1);

    Grid grid_;
    std::vector<IndexItem> cells_;    // grid items, sorted by cell
    std::vector<Head> heads_;         // beside cells_
    std::vector<uint32_t> start_;     // cells_ run of cell c: [start_[c], start_[c + 1])
    std::vector<IndexItem> loose_;    // scanned in full by every query
    std::vector<IndexItem> scratch_;  // reused by rebuilds
    size_t live_ = 0;
    size_t dead_ = 0;               // dead slots in cells_
    size_t loose_after_build_ = 0;  // too big or too far for the grid when it was built
    int64_t built_step_ = -1;
    bool built_ = false;
};

inline bool LayerIndex::cell_range(float lo, float hi, float origin, float inv_cell, int n, int& i0,
                                   int& i1) {
    const float f0 = (lo - origin) * inv_cell;
    const float f1 = (hi - origin) * inv_cell;
    if (!(f1 >= 0.0f) || !(f0 < static_cast<float>(n))) return false;
    i0 = f0 <= 0.0f ? 0 : static_cast<int>(f0);
    i1 = f1 >= static_cast<float>(n) ? n - 1 : std::min(n - 1, static_cast<int>(f1));
    return i0 <= i1;
}

template <typename Fn>
void LayerIndex::query(const Vec3& lo, const Vec3& hi, bool sphere, const Vec3& centre,
                       float radius, bool triggers, Fn&& fn) const {
    auto passes = [&](const auto& it) {
        return !(it.lo.x > hi.x || it.hi.x < lo.x || it.lo.z > hi.z || it.hi.z < lo.z ||
                 it.lo.y > hi.y || it.hi.y < lo.y) &&
               (triggers || !it.trigger);
    };
    for (const IndexItem& it : loose_)
        if (passes(it)) fn(it.order, it);
    if (!grid_.cells) return;
    const Grid& g = grid_;
    // Items are filed by their centre: a cell's items reach out of it by up to ext.
    int c0, c1, r0, r1;
    if (!cell_range(lo[g.a0] - g.ext0, hi[g.a0] + g.ext0, g.origin0, g.inv_cell, g.n0, c0, c1) ||
        !cell_range(lo[g.a1] - g.ext1, hi[g.a1] + g.ext1, g.origin1, g.inv_cell, g.n1, r0, r1))
        return;
    const float k0 = centre[g.a0], k1 = centre[g.a1];
    for (int r = r0; r <= r1; ++r) {
        int from = c0, to = c1;
        if (sphere) {
            // Only the cells of this row that the disk reaches.
            const float band_lo = g.origin1 + static_cast<float>(r) * g.cell - g.ext1;
            const float band_hi = band_lo + g.cell + 2.0f * g.ext1;
            const float d = k1 < band_lo ? band_lo - k1 : k1 > band_hi ? k1 - band_hi : 0.0f;
            if (d > radius) continue;
            const float w = std::sqrt(std::max(0.0f, radius * radius - d * d));
            int a, b;
            if (!cell_range(k0 - w - g.ext0, k0 + w + g.ext0, g.origin0, g.inv_cell, g.n0, a, b))
                continue;
            from = std::max(from, a);
            to = std::min(to, b);
            if (from > to) continue;
        }
        const uint32_t row = static_cast<uint32_t>(r) * static_cast<uint32_t>(g.n0);
        const uint32_t end = start_[row + static_cast<uint32_t>(to) + 1];
        for (uint32_t i = start_[row + static_cast<uint32_t>(from)]; i < end; ++i)
            if (passes(heads_[i])) fn(heads_[i].order, cells_[i]);
    }
}

}  // namespace platform::physics_detail
