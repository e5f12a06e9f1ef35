// Internal: Bullet's hashed pair cache, knowing each proxy's partners. Taking an object out of
// the world (a kinematic switch, a collider turned off, a destroyed NPC) cleans and removes its
// pairs; Bullet's own cache walks every pair in the world for that. This one visits only the
// object's pairs, in the order Bullet's walk would, so the pair and manifold arrays come out
// exactly as they would have.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine::detail {

class PairCache final : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 private:
  // Where each of the proxy's pairs sits in the pair array now.
  void PairsOf(btBroadphaseProxy* proxy, std::vector<std::pair<int, btBroadphaseProxy*>>& out);
  void Unlink(btBroadphaseProxy* from, btBroadphaseProxy* partner);

  // A set: the ground and the big trigger volumes have thousands of partners. Its order never
  // matters, the pairs are taken by their place in the pair array.
  std::unordered_map<const btBroadphaseProxy*, std::unordered_set<btBroadphaseProxy*>> partners_;
  std::vector<std::pair<int, btBroadphaseProxy*>> scratch_;
};

}  // namespace engine::detail
