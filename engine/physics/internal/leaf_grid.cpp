/*
 * Files broadphase leaves into a hashed grid over x and z and answers which of them overlap a
 * given volume. Each handle indexes a slot that keeps the grown volume its leaf was filed under,
 * and adding, moving and removing all work from that stored copy. A leaf covering too many cells
 * goes to a side list instead, which a search scans after the cells.
 */
#include "engine/physics/internal/leaf_grid.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

constexpr int64_t kMaxFiledCells = 16;   // more, and the leaf is looked at by every search
constexpr int64_t kMaxSearchCells = 64;  // more, and the tree walk is as cheap
// Cell numbers within 2^30 either way fit the 32-bit halves of a key, and the product of two
// spans, about 2^62, still fits int64_t.
constexpr double kCellLimit = 1 << 30;

int64_t CellOf(float at, float cell) {
  double c = std::floor(static_cast<double>(at) / cell);
  if (!(c > -kCellLimit)) c = -kCellLimit;  // NaN too
  if (!(c < kCellLimit)) c = kCellLimit;
  return static_cast<int64_t>(c);
}

}  // namespace

LeafGrid::LeafGrid(float cell) : cell_(cell), slack_(cell / 8) {}

// Twice the median width, so a few huge leaves don't stretch the cells: widths 1, 3 and 40 give 6.
// With no proxies the clamp yields 4.
float LeafGrid::CellFor(const std::vector<btDbvtProxy*>& proxies) {
  std::vector<float> widths;
  widths.reserve(proxies.size());
  for (const btDbvtProxy* p : proxies) {
    const btVector3 size = p->leaf->volume.Lengths();
    widths.push_back(std::max(size.x(), size.z()));
  }
  float width = 0.0f;
  if (!widths.empty()) {
    auto mid = widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2);
    std::nth_element(widths.begin(), mid, widths.end());
    width = *mid;
  }
  if (!(width > 0.0f)) width = 0.0f;
  return std::clamp(2 * width, 4.0f, 64.0f);
}

LeafGrid::Range LeafGrid::RangeOf(const btDbvtVolume& v) const {
  return {CellOf(v.Mins().x(), cell_), CellOf(v.Mins().z(), cell_), CellOf(v.Maxs().x(), cell_),
          CellOf(v.Maxs().z(), cell_)};
}

uint64_t LeafGrid::CellKey(int64_t x, int64_t z) {
  // The inner casts to 32 bits keep a negative z from sign-extending over x's half.
  return static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(z);
}

int LeafGrid::File(btDbvtProxy* proxy) {
  int handle;
  if (!free_.empty()) {
    handle = free_.back();
    free_.pop_back();
  } else {
    handle = static_cast<int>(filed_.size());
    filed_.emplace_back();
  }
  filed_[handle].proxy = proxy;
  Put(handle);
  return handle;
}

void LeafGrid::Refile(int handle) {
  Filed& f = filed_[handle];
  // A leaf that shrank or moved within its slack costs only this test.
  if (f.volume.Contain(f.proxy->leaf->volume)) return;
  Take(handle);
  Put(handle);
}

void LeafGrid::Unfile(int handle) {
  Take(handle);
  filed_[handle].proxy = nullptr;
  free_.push_back(handle);
}

void LeafGrid::Put(int handle) {
  Filed& f = filed_[handle];
  f.volume = f.proxy->leaf->volume;
  f.volume.Expand(btVector3(slack_, slack_, slack_));
  const Range r = RangeOf(f.volume);
  f.wide = r.Cells() > kMaxFiledCells;
  if (f.wide) {
    wide_.push_back(handle);
    return;
  }
  for (int64_t x = r.x0; x <= r.x1; ++x)
    for (int64_t z = r.z0; z <= r.z1; ++z) cells_[CellKey(x, z)].push_back({f.volume, f.proxy, r.x0, r.z0});
}

// Must run while the slot still holds its proxy and the volume it was filed under: the range is
// recomputed from that volume to reach the same cells.
void LeafGrid::Take(int handle) {
  const Filed& f = filed_[handle];
  if (f.wide) {
    wide_.erase(std::find(wide_.begin(), wide_.end(), handle));
    return;
  }
  const Range r = RangeOf(f.volume);
  for (int64_t x = r.x0; x <= r.x1; ++x)
    for (int64_t z = r.z0; z <= r.z1; ++z) {
      auto& in = cells_[CellKey(x, z)];
      auto it = std::find_if(in.begin(), in.end(), [&](const Entry& e) { return e.proxy == f.proxy; });
      *it = in.back();
      in.pop_back();
    }
}

bool LeafGrid::Overlapping(const btDbvtVolume& volume, std::vector<btDbvtProxy*>& out) const {
  const Range r = RangeOf(volume);
  if (r.Cells() > kMaxSearchCells) return false;
  for (int64_t x = r.x0; x <= r.x1; ++x)
    for (int64_t z = r.z0; z <= r.z1; ++z) {
      auto cell = cells_.find(CellKey(x, z));
      if (cell == cells_.end()) continue;
      for (const Entry& e : cell->second) {
        // Both ranges hold the corner where they start to overlap: count it there only.
        if (x != std::max(e.x0, r.x0) || z != std::max(e.z0, r.z0)) continue;
        // The entry's own copy rejects most candidates without following the proxy to its leaf.
        if (!Intersect(e.volume, volume)) continue;
        if (Intersect(e.proxy->leaf->volume, volume)) out.push_back(e.proxy);
      }
    }
  for (int handle : wide_) {
    const Filed& f = filed_[handle];
    if (Intersect(f.volume, volume) && Intersect(f.proxy->leaf->volume, volume)) out.push_back(f.proxy);
  }
  return true;
}

}  // namespace engine::detail
