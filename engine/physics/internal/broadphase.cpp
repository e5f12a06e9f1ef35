#include "engine/physics/internal/broadphase.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine::detail {
namespace {

constexpr size_t kListed = 32;  // a layer with more proxies is searched through its grid

// Bullet's stage lists: a proxy goes to the front of the list of the stage it moved in.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0]) item->links[0]->links[1] = item->links[1];
  else list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// The order Bullet's walk reaches a leaf in: from the root down, the second child before the
// first. The path's turns, first turn in the highest bit; false when the tree is too deep.
bool WalkOrder(const btDbvtNode* leaf, uint64_t* key) {
  uint64_t bits = 0;
  int depth = 0;
  for (const btDbvtNode* n = leaf; n->parent; n = n->parent, ++depth) {
    if (depth == 64) return false;
    if (n->parent->childs[0] == n) bits |= uint64_t{1} << depth;  // the first child comes later
  }
  // Leaves are never on each other's paths, so root-first bit strings compare as the walk goes.
  uint64_t key0 = 0;
  for (int d = 0; d < depth; ++d)
    if (bits >> d & 1u) key0 |= uint64_t{1} << (63 - (depth - 1 - d));
  *key = key0;
  return true;
}

}  // namespace

Broadphase::Broadphase(btOverlappingPairCache* cache, LayerOf layerOf, Meets meets)
    : btDbvtBroadphase(cache), layerOf_(layerOf), meets_(meets) {}

int Broadphase::KeyOf(const btBroadphaseProxy& proxy) const {
  return std::clamp(layerOf_(proxy.m_collisionFilterGroup), 0, kKeys - 1);
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  btBroadphaseProxy* absproxy =
      btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  auto& list = byKey_[KeyOf(*proxy)];
  if (records_.size() <= static_cast<size_t>(proxy->m_uniqueId)) records_.resize(proxy->m_uniqueId + 1);
  RecordOf(*proxy).slot = static_cast<uint32_t>(list.size());
  list.push_back(proxy);
  keysHeld_ |= uint64_t{1} << KeyOf(*proxy);
  LeafChanged(*proxy);
  return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  const int key = KeyOf(*proxy);
  Record& r = RecordOf(*proxy);
  auto& list = byKey_[key];
  list[r.slot] = list.back();
  RecordOf(*list[r.slot]).slot = r.slot;
  list.pop_back();
  if (list.empty()) keysHeld_ &= ~(uint64_t{1} << key);
  if (r.filed >= 0) grids_[key]->Unfile(r.filed);
  if (r.unsafe) --unsafe_;
  r = Record{};
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

// Keeps the grids holding the proxy's leaf, and notes volumes no search can be trusted with.
void Broadphase::LeafChanged(btDbvtProxy& proxy) {
  Record& r = RecordOf(proxy);
  const btDbvtVolume& v = proxy.leaf->volume;
  bool finite = true;
  for (int i = 0; i < 3; ++i) finite = finite && std::isfinite(v.Mins()[i]) && std::isfinite(v.Maxs()[i]);
  if (r.unsafe != !finite) unsafe_ += finite ? -1 : 1;
  r.unsafe = !finite;
  if (r.filed >= 0) grids_[KeyOf(proxy)]->Refile(r.filed);
  else if (grids_[KeyOf(proxy)]) r.filed = grids_[KeyOf(proxy)]->File(&proxy);
}

LeafGrid& Broadphase::GridOf(int key) {
  if (!grids_[key]) {
    grids_[key] = std::make_unique<LeafGrid>(LeafGrid::CellFor(byKey_[key]));
    for (btDbvtProxy* p : byKey_[key]) RecordOf(*p).filed = grids_[key]->File(p);
  }
  return *grids_[key];
}

// Bullet's own update of a proxy's box, but for how its new overlaps are found.
void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher*) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool docollide = false;
  if (proxy->stage == STAGECOUNT) {  // fixed -> dynamic set
    m_sets[1].remove(proxy->leaf);
    proxy->leaf = m_sets[0].insert(aabb, proxy);
    docollide = true;
  } else {
    ++m_updates_call;
    if (Intersect(proxy->leaf->volume, aabb)) {  // moving
      const btVector3 delta = aabbMin - proxy->m_aabbMin;
      btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
      if (delta[0] < 0) velocity[0] = -velocity[0];
      if (delta[1] < 0) velocity[1] = -velocity[1];
      if (delta[2] < 0) velocity[2] = -velocity[2];
      if (m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
        ++m_updates_done;
        docollide = true;
      }
    } else {  // teleporting
      m_sets[0].update(proxy->leaf, aabb);
      ++m_updates_done;
      docollide = true;
    }
  }
  ListRemove(proxy, m_stageRoots[proxy->stage]);
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  proxy->stage = m_stageCurrent;
  ListAppend(proxy, m_stageRoots[m_stageCurrent]);
  if (docollide) {  // else the leaf kept its volume
    LeafChanged(*proxy);
    m_needcleanup = true;
    if (!m_deferedcollide) OfferOverlaps(*proxy);
  }
}

void Broadphase::OfferOverlaps(btDbvtProxy& moved) {
  // Until the offers reach the pair count, the refused ones count too.
  const bool countless = m_newpairs >= m_paircache->getNumOverlappingPairs();
  if (countless && unsafe_ == 0 && FindNewPairs(moved)) {
    if (crossCheck_) CrossCheck(moved);
    for (const Candidate& c : ordered_) Offer(*c.proxy, moved);
    return;
  }
  Walk(m_sets[1].m_root, moved, countless);
  Walk(m_sets[0].m_root, moved, countless);
}

// Bullet's walk of one tree against a moved leaf, in its order (the second child first), less
// the pair-stack bookkeeping. Leaves of layers the moved proxy does not meet are not offered, as
// the filter would refuse them, only counted until offers are countless. With `into`, the
// leaves are listed, not offered.
void Broadphase::Walk(const btDbvtNode* root, btDbvtProxy& moved, bool countless, std::vector<btDbvtProxy*>* into) {
  if (!root) return;
  const btDbvtNode* leaf = moved.leaf;
  const int key = layerOf_(moved.m_collisionFilterGroup);
  stack_.clear();
  stack_.push_back(root);
  while (!stack_.empty()) {
    const btDbvtNode* n = stack_.back();
    stack_.pop_back();
    if (n == leaf || !Intersect(n->volume, leaf->volume)) continue;
    if (n->isinternal()) {
      stack_.push_back(n->childs[0]);
      stack_.push_back(n->childs[1]);
      continue;
    }
    auto* other = static_cast<btDbvtProxy*>(n->data);
    if (!meets_(layerOf_(other->m_collisionFilterGroup), key)) {
      if (!countless) ++m_newpairs;
      continue;
    }
    if (into) into->push_back(other);
    else Offer(*other, moved);
  }
}

// The walk's leaves are those of the met layers whose volumes overlap the moved leaf's (a node's
// volume holds its children's, so the walk reaches every one of them); of those, only the ones
// the filter lets pair and not paired yet change anything when offered.
bool Broadphase::FindNewPairs(btDbvtProxy& moved) {
  const btDbvtVolume& volume = moved.leaf->volume;
  const int key = layerOf_(moved.m_collisionFilterGroup);
  found_.clear();
  for (uint64_t held = keysHeld_; held; held &= held - 1) {
    const int k = std::countr_zero(held);
    if (!meets_(k, key)) continue;
    if (grids_[k] || byKey_[k].size() > kListed) {
      // A grid is refiled as its leaves move: worth it when many movers search it, not for the
      // crocodile alone among thousands of detection spheres.
      if (!grids_[k] && byKey_[KeyOf(moved)].size() <= kListed) return false;
      if (!GridOf(k).Overlapping(volume, found_)) return false;
      continue;
    }
    for (btDbvtProxy* other : byKey_[k])
      if (Intersect(other->leaf->volume, volume)) found_.push_back(other);
  }
  ordered_.clear();
  for (btDbvtProxy* other : found_) {
    if (other == &moved || !m_paircache->needsBroadphaseCollision(other, &moved) ||
        m_paircache->findPair(other, &moved))
      continue;
    uint64_t order = 0;
    if (!WalkOrder(other->leaf, &order)) return false;
    ordered_.push_back({other->stage == STAGECOUNT ? 0 : 1, order, other});  // the fixed set is walked first
  }
  std::sort(ordered_.begin(), ordered_.end(), [](const Candidate& a, const Candidate& b) {
    return a.set != b.set ? a.set < b.set : a.order < b.order;
  });
  return true;
}

void Broadphase::CrossCheck(btDbvtProxy& moved) {
  walked_.clear();
  Walk(m_sets[1].m_root, moved, true, &walked_);
  Walk(m_sets[0].m_root, moved, true, &walked_);
  size_t next = 0;
  bool same = true;
  for (btDbvtProxy* other : walked_) {
    if (!m_paircache->needsBroadphaseCollision(other, &moved) || m_paircache->findPair(other, &moved)) continue;
    same = same && next < ordered_.size() && ordered_[next].proxy == other;
    ++next;
  }
  if (!same || next != ordered_.size()) ++crossCheckMisses_;
}

void Broadphase::Offer(btDbvtProxy& tree, btDbvtProxy& moved) {
  m_paircache->addOverlappingPair(&tree, &moved);
  ++m_newpairs;
}

}  // namespace engine::detail
