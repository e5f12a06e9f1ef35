// Internal: where the broadphase's leaves of one layer lie, so the leaves a moved leaf overlaps
// are found without walking the tree. Square cells on the ground plane (x, z) file each leaf
// under its volume grown by a slack, so a leaf that moves a little stays filed where it was;
// answers are checked against the leaves' own volumes. They are exact as long as each filed
// volume holds its leaf's: the broadphase refiles a leaf whose volume it changes, and Bullet
// only ever shrinks one behind its back (a proxy coming to rest gets its box as its volume).
#pragma once

#include <cstdint>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine::detail {

class LeafGrid {
 public:
  explicit LeafGrid(float cell);  // metres

  // The cell for leaves like these: a few times their width, so a leaf sits in one or two.
  static float CellFor(const std::vector<btDbvtProxy*>& proxies);

  int File(btDbvtProxy* proxy);  // a handle for the calls below
  void Refile(int handle);       // the proxy's leaf volume changed
  void Unfile(int handle);

  // Appends each filed proxy whose leaf volume intersects `volume`, once; false when the
  // volume spans too many cells to be worth looking in (`out` is then to be dropped).
  bool Overlapping(const btDbvtVolume& volume, std::vector<btDbvtProxy*>& out) const;

 private:
  struct Range {
    int64_t x0, z0, x1, z1;  // cells, inclusive
    int64_t Cells() const { return (x1 - x0 + 1) * (z1 - z0 + 1); }
  };
  struct Entry {
    btDbvtVolume volume;  // as filed: holds the leaf's
    btDbvtProxy* proxy;
    int64_t x0, z0;  // the first cell it is filed in: a search counts it in one cell only
  };
  struct Filed {
    btDbvtVolume volume;
    btDbvtProxy* proxy = nullptr;
    bool wide = false;  // in too many cells: looked at by every search instead
  };

  Range RangeOf(const btDbvtVolume& v) const;
  static uint64_t CellKey(int64_t x, int64_t z);
  void Put(int handle);
  void Take(int handle);

  float cell_, slack_;
  // Its own blocks: the cells are filled as NPCs spawn, and their many small arrays scattered
  // among the NPCs' components slowed every system that walks those.
  std::pmr::unsynchronized_pool_resource pool_;
  std::pmr::vector<Filed> filed_{&pool_};
  std::pmr::vector<int> free_{&pool_};
  std::pmr::vector<int> wide_{&pool_};  // handles
  std::pmr::unordered_map<uint64_t, std::pmr::vector<Entry>> cells_{&pool_};
};

}  // namespace engine::detail
