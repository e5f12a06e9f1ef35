// Internal: Bullet's dynamic-tree broadphase, with a cheaper way to find the new overlaps of a
// moved proxy whose layer meets few others (an NPC's detection sphere meets the crocodile, the
// beach balls and the buoys, yet its 14 m box overlaps a hundred neighbours' leaves).
//
// Bullet walks the whole tree for every moved proxy and hands each overlapping leaf to the pair
// cache, whose filter refuses nearly all of them. A refused leaf changes nothing but Bullet's
// count of offered pairs, and that count only bounds how many pairs the next clean-up checks:
// once it reaches the number of pairs, every pair is checked anyway. From then until the next
// clean-up, such a proxy is offered only the leaves its layer can meet, in the order the walk
// would have reached them, so the pair array comes out exactly as Bullet's own; the walk that
// remains for the others passes over the leaves of layers they do not meet.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>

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

 private:
  // The leaves a moved proxy overlaps, offered to the pair cache: all of them as Bullet's walk
  // does, or only those of the layers it meets when that is the same.
  void OfferOverlaps(btDbvtProxy& moved);
  bool OfferCandidates(btDbvtProxy& moved);  // false: too many candidates, walk instead
  void Walk(const btDbvtNode* root, btDbvtProxy& moved, bool countless);
  void Offer(btDbvtProxy& tree, btDbvtProxy& moved);

  LayerOf layerOf_;
  Meets meets_;
  std::vector<btDbvtProxy*> byKey_[kKeys];                   // proxies by layer key
  std::unordered_map<const btBroadphaseProxy*, size_t> slot_;  // where each sits in its list
  std::vector<btDbvtProxy*> candidates_;
  std::vector<const btDbvtNode*> stack_;
  struct Candidate {
    int set;         // 0: Bullet's fixed set, walked first
    uint64_t order;  // within the set
    btDbvtProxy* proxy;
  };
  std::vector<Candidate> ordered_;
};

}  // namespace engine::detail
