/*
 * Keeps a two-way map of broadphase partners in step with Bullet's pair array, so that cleaning or
 * removing one proxy's pairs needs no scan of the whole array. Adding and removing let the base
 * class do its work first and then update the map. The two per-proxy walks get array positions
 * from PairsOf and take them by ascending index.
 */
#include "engine/physics/internal/pair_cache.h"

#include <algorithm>

namespace engine::detail {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
  // The base also returns a pair that already existed, and null when the filter refuses one;
  // growth of the count is what marks a new pair.
  if (getNumOverlappingPairs() > before) {
    partners_[a].insert(b);
    partners_[b].insert(a);
  }
  return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* data = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
  if (getNumOverlappingPairs() < before) {
    Unlink(a, b);
    Unlink(b, a);
  }
  return data;
}

void PairCache::Unlink(btBroadphaseProxy* from, btBroadphaseProxy* partner) {
  auto it = partners_.find(from);
  if (it == partners_.end()) return;
  it->second.erase(partner);
  if (it->second.empty()) partners_.erase(it);
}

void PairCache::PairsOf(btBroadphaseProxy* proxy, std::vector<std::pair<int, btBroadphaseProxy*>>& out) {
  out.clear();
  auto it = partners_.find(proxy);
  if (it == partners_.end()) return;
  // A proxy found in the map has at least one pair, so the array isn't empty and element 0 exists.
  const btBroadphasePair* first = &getOverlappingPairArray()[0];
  for (btBroadphaseProxy* other : it->second)
    if (const btBroadphasePair* pair = findPair(proxy, other)) out.push_back({static_cast<int>(pair - first), other});
}

// Bullet's walk cleans them in array order.
void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  PairsOf(proxy, scratch_);
  std::sort(scratch_.begin(), scratch_.end());
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  // Cleaning leaves the pairs where they are, so the collected indexes stay valid throughout the
  // loop.
  for (const auto& [index, other] : scratch_) cleanOverlappingPair(pairs[index], dispatcher);
}

// Bullet's walk removes the pair at the lowest index first; each removal moves the last pair
// into the hole, where the walk looks again.
void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  std::vector<std::pair<int, btBroadphaseProxy*>> left;
  PairsOf(proxy, left);
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  while (!left.empty()) {
    auto lowest = std::min_element(left.begin(), left.end());
    const auto [index, other] = *lowest;
    *lowest = left.back();
    left.pop_back();
    // Read before the removal, which shrinks the array. With 10 pairs, removing index 3 moves pair
    // 9 to 3; if that pair holds this proxy too, its entry must become 3.
    const int last = pairs.size() - 1;
    const btBroadphasePair& moved = pairs[last];
    btBroadphaseProxy* movedOther = moved.m_pProxy0 == proxy   ? moved.m_pProxy1
                                    : moved.m_pProxy1 == proxy ? moved.m_pProxy0
                                                               : nullptr;
    removeOverlappingPair(proxy, other, dispatcher);
    if (movedOther && last != index)
      for (auto& entry : left)
        if (entry.second == movedOther) entry.first = index;
  }
}

}  // namespace engine::detail
