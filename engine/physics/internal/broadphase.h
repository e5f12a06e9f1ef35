// Internal: Bullet's dynamic-tree broadphase, with a cheaper way to find the new overlaps of a
// moved proxy.
//
// Bullet walks the whole tree for every moved proxy and hands each overlapping leaf to the pair
// cache, which adds the pairs it does not have yet and its filter allows; every other offer
// changes nothing but Bullet's count of offered pairs, and that count only bounds how many
// pairs the next clean-up checks: once it reaches the number of pairs, every pair is checked
// anyway. From then until the next clean-up, a moved proxy is offered only its new pairs: the
// leaves of the layers it meets whose volumes overlap its own (from the layer's list when it is
// short, else from a grid of the layer's leaves), less those refused or already paired, in the
// order the walk would have reached them. So the pair array comes out exactly as Bullet's own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/internal/leaf_grid.h"

namespace engine::detail {

class Broadphase final : public btDbvtBroadphase {
 public:
  // `layerOf` reads a proxy's layer key from its filter group (0: none); `meets(tree, moved)`
  // answers for two keys as the pair cache's filter does (a key of 0 meets everything).
  using LayerOf = int (*)(int filterGroup);
  using Meets = bool (*)(int treeKey, int movedKey);
  static constexpr int kKeys = 64;

  Broadphase(btOverlappingPairCache* cache, LayerOf layerOf, Meets meets);

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

  // Debug: also walk the tree for every proxy given only its new pairs, and count the times the
  // walk would have made other pairs or made them in another order.
  void setCrossCheck(bool on) { crossCheck_ = on; }
  long crossCheckMisses() const { return crossCheckMisses_; }

 private:
  // The leaves a moved proxy overlaps, offered to the pair cache: all of them as Bullet's walk
  // does, or only the new pairs when that is the same.
  void OfferOverlaps(btDbvtProxy& moved);
  bool FindNewPairs(btDbvtProxy& moved);  // into ordered_; false: walk instead
  void Walk(const btDbvtNode* root, btDbvtProxy& moved, bool countless, std::vector<btDbvtProxy*>* into = nullptr);
  void Offer(btDbvtProxy& tree, btDbvtProxy& moved);
  void CrossCheck(btDbvtProxy& moved);
  int KeyOf(const btBroadphaseProxy& proxy) const;
  LeafGrid& GridOf(int key);
  void LeafChanged(btDbvtProxy& proxy);  // its leaf's volume (or leaf) is new

  struct Record {
    uint32_t slot = 0;    // in its key's list
    int32_t filed = -1;   // its handle in its key's grid, if that has one
    bool unsafe = false;  // a volume that is not finite: trees and grids cannot be compared
  };
  Record& RecordOf(const btBroadphaseProxy& proxy) { return records_[proxy.m_uniqueId]; }
  LayerOf layerOf_;
  Meets meets_;
  std::vector<btDbvtProxy*> byKey_[kKeys];                      // proxies by layer key
  uint64_t keysHeld_ = 0;                                       // the keys with proxies
  std::unique_ptr<LeafGrid> grids_[kKeys];                      // for the long lists, once searched
  std::vector<Record> records_;  // by proxy id (a map cost a miss per move); reset as each goes
  int unsafe_ = 0;
  bool crossCheck_ = false;
  long crossCheckMisses_ = 0;
  std::vector<btDbvtProxy*> found_, walked_;
  std::vector<const btDbvtNode*> stack_;
  struct Candidate {
    int set;         // 0: Bullet's fixed set, walked first
    uint64_t order;  // within the set
    btDbvtProxy* proxy;
  };
  std::vector<Candidate> ordered_;
};

}  // namespace engine::detail
