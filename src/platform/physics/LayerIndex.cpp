#include "platform/physics/LayerIndex.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <tuple>

namespace platform::physics_detail {

namespace {

// Below this many items a layer is scanned in full: a grid would not pay for itself.
constexpr size_t kGridMin = 48;
// About this many items per cell: few enough that a query reads little beyond what it touches,
// many enough that the cells themselves cost little.
constexpr float kItemsPerCell = 3.0f;
// The grid is rebuilt once the loose array holds more than this, or this share of the items.
constexpr size_t kLooseMin = 32;
constexpr size_t kLooseShare = 8;  // 1/8

Vec3 centre_of(const IndexItem& it) {
    return (it.lo + it.hi) * 0.5f;
}

Vec3 half_of(const IndexItem& it) {
    return (it.hi - it.lo) * 0.5f;
}

/// The q-th and (1 − q)-th quantiles of v (v is reordered).
std::pair<float, float> spread(std::vector<float>& v, size_t skip) {
    auto lo = v.begin() + static_cast<std::ptrdiff_t>(skip);
    auto hi = v.end() - 1 - static_cast<std::ptrdiff_t>(skip);
    std::nth_element(v.begin(), lo, v.end());
    const float a = *lo;
    std::nth_element(v.begin(), hi, v.end());
    return {a, *hi};
}

}  // namespace

bool LayerIndex::cell_of(const Vec3& p, uint32_t& cell) const {
    const float f0 = (p[grid_.a0] - grid_.origin0) * grid_.inv_cell;
    const float f1 = (p[grid_.a1] - grid_.origin1) * grid_.inv_cell;
    if (!(f0 >= 0.0f && f0 < static_cast<float>(grid_.n0) && f1 >= 0.0f &&
          f1 < static_cast<float>(grid_.n1)))
        return false;
    const int i0 = std::min(static_cast<int>(f0), grid_.n0 - 1);
    const int i1 = std::min(static_cast<int>(f1), grid_.n1 - 1);
    cell = static_cast<uint32_t>(i1) * static_cast<uint32_t>(grid_.n0) + static_cast<uint32_t>(i0);
    return true;
}

void LayerIndex::add_loose(const IndexItem& item) {
    item.slot->loose = true;
    item.slot->index = static_cast<uint32_t>(loose_.size());
    loose_.push_back(item);
}

void LayerIndex::insert(const IndexItem& item, int layer) {
    assert(item.slot && item.slot->layer < 0);
    item.slot->layer = layer;
    add_loose(item);
    ++live_;
}

void LayerIndex::kill_grid_slot(uint32_t i) {
    IndexItem& dead = cells_[i];
    dead.slot = nullptr;
    dead.collider = nullptr;
    dead.lo = Vec3(std::numeric_limits<float>::infinity());
    dead.hi = Vec3(-std::numeric_limits<float>::infinity());
    heads_[i].set(dead);
    ++dead_;
}

void LayerIndex::update(const IndexItem& item) {
    IndexSlot& s = *item.slot;
    if (s.loose) {
        loose_[s.index] = item;
        return;
    }
    // Still in its cell and no bigger than what the grid allows for: in place.
    const uint32_t i = s.index;
    const Vec3 c = centre_of(item);
    const Vec3 h = half_of(item);
    uint32_t cell = 0;
    if (cell_of(c, cell) && cell == cells_[i].cell && h[grid_.a0] <= grid_.ext0 &&
        h[grid_.a1] <= grid_.ext1) {
        cells_[i] = item;
        cells_[i].cell = cell;
        heads_[i].set(item);
        return;
    }
    kill_grid_slot(i);
    add_loose(item);
}

void LayerIndex::remove(IndexSlot& s) {
    assert(s.layer >= 0);
    if (s.loose) {
        const uint32_t i = s.index;
        if (i + 1 != loose_.size()) {
            loose_[i] = loose_.back();
            loose_[i].slot->index = i;
        }
        loose_.pop_back();
    } else {
        kill_grid_slot(s.index);
    }
    s.layer = -1;
    --live_;
}

void LayerIndex::prepare(int64_t step) {
    const bool want_grid = live_ >= kGridMin;
    if (!want_grid && !grid_.cells) return;
    const size_t loose_limit = std::max(kLooseMin, live_ / kLooseShare);
    const bool stale = loose_.size() > loose_after_build_ + loose_limit ||
                       dead_ > std::max(kLooseMin, live_ / 2) || (want_grid && !built_) ||
                       (!want_grid && grid_.cells);
    if (!stale) return;
    // Once per step is enough for things that move every step; more only when the loose array
    // has grown to half the layer (time frozen, or a flood of new colliders).
    if (built_ && step == built_step_ && loose_.size() <= loose_after_build_ + live_ / 2 &&
        want_grid)
        return;
    rebuild(step);
}

void LayerIndex::rebuild(int64_t step) {
    built_step_ = step;
    built_ = live_ >= kGridMin;
    std::vector<IndexItem>& all = scratch_;
    all.clear();
    all.reserve(live_);
    for (const IndexItem& it : cells_)
        if (it.slot) all.push_back(it);
    all.insert(all.end(), loose_.begin(), loose_.end());
    cells_.clear();
    heads_.clear();
    start_.clear();
    loose_.clear();
    dead_ = 0;
    grid_ = Grid();
    const size_t n = all.size();
    loose_after_build_ = 0;
    if (n < kGridMin) {
        for (const IndexItem& it : all) add_loose(it);
        return;
    }

    // Where most items are: the 1st to 99th percentile of their centres, so a few far-off
    // colliders do not stretch the grid thin (they stay loose).
    const size_t skip = n / 100;
    std::vector<float> coords(n);
    float lo[3], hi[3];
    double mean_half = 0.0;
    for (int a = 0; a < 3; ++a) {
        size_t m = 0;
        for (const IndexItem& it : all) {
            const float c = 0.5f * (it.lo[a] + it.hi[a]);
            coords[m++] = std::isfinite(c) ? c : 0.0f;
        }
        std::tie(lo[a], hi[a]) = spread(coords, skip);
    }
    int a0 = 0, a1 = 2;  // the two widest axes
    {
        int axes[3] = {0, 1, 2};
        std::sort(axes, axes + 3, [&](int x, int y) { return hi[x] - lo[x] > hi[y] - lo[y]; });
        a0 = std::min(axes[0], axes[1]);
        a1 = std::max(axes[0], axes[1]);
    }
    for (const IndexItem& it : all) {
        const Vec3 h = half_of(it);
        const float m = std::max(h[a0], h[a1]);
        if (std::isfinite(m)) mean_half += m;
    }
    mean_half /= static_cast<double>(n);

    const float margin0 = 0.05f * (hi[a0] - lo[a0]), margin1 = 0.05f * (hi[a1] - lo[a1]);
    const double w0 = std::max(1e-3, static_cast<double>(hi[a0] - lo[a0]) + 2.0 * margin0);
    const double w1 = std::max(1e-3, static_cast<double>(hi[a1] - lo[a1]) + 2.0 * margin1);
    double cell = std::sqrt(w0 * w1 * kItemsPerCell / static_cast<double>(n));
    // Cells at least as wide as a typical item, so most items fit one.
    cell = std::max({cell, 2.0 * mean_half, 1e-3});
    // Never more cells than a few per item (a long thin layer).
    while (std::ceil(w0 / cell) * std::ceil(w1 / cell) > 4.0 * static_cast<double>(n) + 16.0)
        cell *= 1.5;
    Grid& g = grid_;
    g.a0 = a0;
    g.a1 = a1;
    g.cell = static_cast<float>(cell);
    g.inv_cell = static_cast<float>(1.0 / cell);
    g.origin0 = lo[a0] - margin0;
    g.origin1 = lo[a1] - margin1;
    g.n0 = std::max(1, static_cast<int>(std::ceil(w0 / cell)));
    g.n1 = std::max(1, static_cast<int>(std::ceil(w1 / cell)));
    g.cells = static_cast<uint32_t>(g.n0) * static_cast<uint32_t>(g.n1);

    // File each item under its centre's cell, or leave it loose (too big, or outside).
    std::vector<uint32_t>& count = start_;
    count.assign(g.cells + 1, 0);
    const float fit = g.cell;
    for (IndexItem& it : all) {
        const Vec3 h = half_of(it);
        uint32_t c = 0;
        if (h[a0] <= fit && h[a1] <= fit && cell_of(centre_of(it), c)) {
            it.cell = c;
            ++count[c + 1];
            g.ext0 = std::max(g.ext0, h[a0]);
            g.ext1 = std::max(g.ext1, h[a1]);
        } else {
            it.cell = g.cells;  // loose
        }
    }
    for (uint32_t c = 0; c < g.cells; ++c) count[c + 1] += count[c];
    cells_.resize(count[g.cells]);
    heads_.resize(count[g.cells]);
    std::vector<uint32_t> fill(count.begin(), count.end() - 1);
    for (const IndexItem& it : all) {
        if (it.cell == g.cells) {
            add_loose(it);
            continue;
        }
        const uint32_t i = fill[it.cell]++;
        cells_[i] = it;
        heads_[i].set(it);
        it.slot->loose = false;
        it.slot->index = i;
    }
    loose_after_build_ = loose_.size();
}

}  // namespace platform::physics_detail
