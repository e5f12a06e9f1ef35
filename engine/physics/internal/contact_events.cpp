// Trigger and collision events: after each step the touching, reporting collider pairs are
// read from Bullet's contact manifolds, sorted by instance ids and merged against the last
// step's list: new pairs enter, kept pairs stay, missing pairs exit. A pair that lost a
// collider to the world (or got ignored) since then ends silently. Callbacks may destroy,
// disable or ignore anything; events of a collider that left meanwhile are skipped.
#include <algorithm>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/scene_order.h"
#include "engine/core/worker_pool.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/world_impl.h"

namespace engine::detail {
namespace {

enum Phase { kEnter = 0, kStay = 1, kExit = 2 };

constexpr float kSolidTouch = 0.005f;  // metres: solid contact points this close count as touching
constexpr int kGatherGrain = 256;      // manifolds per worker chunk

bool Moves(const ColliderState& s) { return s.owner != nullptr || s.role == Role::Character; }
bool Simulated(const ColliderState& s) { return s.role == Role::Child && !s.body->kinematic; }

bool Reports(const ColliderState& a, const ColliderState& b, bool trigger) {
  return trigger ? (Moves(a) || Moves(b)) : (Simulated(a) || Simulated(b));
}

Vector3 VelocityOf(const ColliderState& s) {
  if (Simulated(s)) return s.body->preStepVelocity;
  if (s.role == Role::Character) return static_cast<const CharacterController*>(s.collider)->velocity();
  return Vector3(0.0f);
}

bool KeyLess(const TouchPair& x, const TouchPair& y) {
  return std::tie(x.ida, x.idb, x.trigger) < std::tie(y.ida, y.idb, y.trigger);
}
bool SameKey(const TouchPair& x, const TouchPair& y) {
  return x.ida == y.ida && x.idb == y.idb && x.trigger == y.trigger;
}

// Calls `call` on every enabled component of `go` whose type overrides a callback in `bits`,
// as the list stood when the event began (callbacks may add, destroy or disable components);
// `call` returns false to stop. Nothing is allocated or counted unless something was freed
// meanwhile; then each remaining pointer is checked against the object's list first.
template <class F>
void ForEachReceiver(GameObject& go, unsigned bits, F&& call) {
  constexpr size_t kInline = 16;
  const auto& list = go.components();
  if (list.size() > kInline) {
    std::vector<Ref<Component>> snapshot;
    for (const auto& c : list)
      if (c->callbackBits() & bits) snapshot.emplace_back(c.get());
    for (auto& r : snapshot) {
      Component* c = r.get();
      if (c && c->isActiveAndEnabled() && !call(*c)) return;
    }
    return;
  }
  Component* picked[kInline];
  int64_t ids[kInline];
  size_t n = 0;
  for (const auto& c : list)
    if (c->callbackBits() & bits) {
      picked[n] = c.get();
      ids[n++] = c->GetInstanceID();
    }
  const uint64_t freed = Object::freedCount();
  for (size_t i = 0; i < n; ++i) {
    Component* c = picked[i];
    if (Object::freedCount() != freed) {
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
      if (it == list.end() || c->GetInstanceID() != ids[i]) continue;
    }
    if (c->isActiveAndEnabled() && !call(*c)) return;
  }
}

}  // namespace

// Worker side: the reporting pairs of one manifold, in the order their first points come, each
// with the points that are its own. Reads the manifold and the records only.
int WorldImpl::GatherManifold(int index, GatheredPair* out) const {
  const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(index);
  const int points = m->getNumContacts();
  int n = 0;
  for (int j = 0; j < points; ++j) {
    const btManifoldPoint& p = m->getContactPoint(j);
    Collider* c0 = ColliderAt(m->getBody0(), p.m_index0);
    Collider* c1 = ColliderAt(m->getBody1(), p.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    const ColliderState& s0 = *c0->state_;
    const ColliderState& s1 = *c1->state_;
    bool trigger = s0.trigger || s1.trigger;
    if (p.getDistance() > (trigger ? 0.0f : kSolidTouch) || !Reports(s0, s1, trigger)) continue;
    bool swap = s1.id < s0.id;
    Collider* a = swap ? c1 : c0;
    Collider* b = swap ? c0 : c1;
    GatheredPair* pair = nullptr;
    for (int k = 0; k < n; ++k)
      if (out[k].a == a && out[k].b == b) pair = &out[k];
    if (!pair) {
      pair = &out[n++];
      pair->a = a;
      pair->b = b;
      pair->ida = a->state_->id;
      pair->idb = b->state_->id;
      pair->trigger = trigger;
      pair->swap = swap;
      pair->manifold = index;
      pair->points = 0;
      pair->relativeVelocity = VelocityOf(*b->state_) - VelocityOf(*a->state_);
    }
    pair->points |= uint8_t(1u << j);
  }
  return n;
}

// The manifolds are gathered on the worker pool, each chunk into its own slots; the pairs are
// then laid out on this thread in manifold order, as one walk over them would.
void WorldImpl::CollectPairs() {
  current_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  const int chunks = (manifolds + kGatherGrain - 1) / kGatherGrain;
  gathered_.resize(size_t(manifolds) * kManifoldPoints);
  gatheredCounts_.assign(size_t(chunks), 0);
  WorkerPool::Get().ParallelFor(manifolds, kGatherGrain, [&](int begin, int end) {
    GatheredPair* out = &gathered_[size_t(begin) * kManifoldPoints];
    int n = 0;
    for (int i = begin; i < end; ++i) n += GatherManifold(i, out + n);
    gatheredCounts_[size_t(begin / kGatherGrain)] = n;
  });
  for (int c = 0; c < chunks; ++c) {
    const GatheredPair* in = &gathered_[size_t(c) * kGatherGrain * kManifoldPoints];
    for (int k = 0; k < gatheredCounts_[size_t(c)]; ++k) {
      const GatheredPair& g = in[k];
      TouchPair& pair = current_.emplace_back();
      pair.a = g.a;
      pair.b = g.b;
      pair.ida = g.ida;
      pair.idb = g.idb;
      pair.trigger = g.trigger;
      pair.relativeVelocity = g.relativeVelocity;
      if (g.trigger) continue;
      const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(g.manifold);
      for (int j = 0; j < kManifoldPoints; ++j) {
        if (!(g.points >> j & 1u)) continue;
        const btManifoldPoint& p = m->getContactPoint(j);
        // Bullet's normal points from body1's surface towards body0; contacts are seen from `a`.
        ContactPoint cp;
        cp.point = ToVec(g.swap ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
        cp.normal = ToVec(g.swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
        cp.separation = p.getDistance();
        cp.thisCollider = g.a;
        cp.otherCollider = g.b;
        pair.contacts.push_back(cp);
      }
    }
  }
  std::sort(current_.begin(), current_.end(), KeyLess);
  size_t w = 0;  // one pair can come from several manifolds: merge them
  for (size_t r = 0; r < current_.size(); ++r) {
    if (w > 0 && SameKey(current_[w - 1], current_[r])) {
      auto& into = current_[w - 1].contacts;
      into.insert(into.end(), current_[r].contacts.begin(), current_[r].contacts.end());
      continue;
    }
    if (w != r) current_[w] = std::move(current_[r]);
    ++w;
  }
  current_.resize(w);
}

bool WorldImpl::Gone(int64_t a, int64_t b) const {
  if (removed_.empty() && dropped_.empty()) return false;
  return removed_.count(a) || removed_.count(b) || dropped_.count(PairKey(a, b));
}

void WorldImpl::DiffAndDispatch() {
  events_.clear();
  exits_.clear();
  size_t i = 0, j = 0;
  const bool anyGone = !removed_.empty() || !dropped_.empty();
  auto gone = [&](const TouchPair& p) { return anyGone && Gone(p.ida, p.idb); };
  while (i < pairs_.size() || j < current_.size()) {
    if (j == current_.size() || (i < pairs_.size() && KeyLess(pairs_[i], current_[j]))) {
      if (!gone(pairs_[i])) {
        events_.push_back({kExit, true, static_cast<uint32_t>(exits_.size())});
        TouchPair& out = exits_.emplace_back(std::move(pairs_[i]));
        out.contacts.clear();
      }
      ++i;
    } else if (i == pairs_.size() || KeyLess(current_[j], pairs_[i])) {
      events_.push_back({kEnter, false, static_cast<uint32_t>(j++)});
    } else {
      // Left the world or got ignored and came back within one step: a new contact.
      events_.push_back({gone(pairs_[i]) ? kEnter : kStay, false, static_cast<uint32_t>(j++)});
      ++i;
    }
  }
  pairs_.swap(current_);
  removed_.clear();
  dropped_.clear();
  // From here on removed_ and dropped_ collect what the callbacks do; pairs_ stays as it is.
  for (const Event& e : events_) {
    const TouchPair& p = e.exited ? exits_[e.index] : pairs_[e.index];
    if (Gone(p.ida, p.idb)) continue;
    Deliver(e.phase, p);
  }
  events_.clear();
}

void WorldImpl::PrunePairs() {
  std::erase_if(pairs_, [&](const TouchPair& p) { return Gone(p.ida, p.idb); });
  removed_.clear();
  dropped_.clear();
}

void WorldImpl::Deliver(int phase, const TouchPair& p) {
  if (p.trigger) {
    SendTrigger(phase, *p.a, *p.b, p.ida, p.idb);
    if (!Gone(p.ida, p.idb)) SendTrigger(phase, *p.b, *p.a, p.idb, p.ida);
    return;
  }
  // One record reused for every delivery: its contact list keeps its capacity.
  auto build = [&](bool fromA) -> const Collision& {
    Collision& c = collision_;
    Collider& other = fromA ? *p.b : *p.a;
    c.collider = &other;
    c.gameObject = &other.gameObject();
    c.rigidbody = AttachedBody(other);
    c.relativeVelocity = fromA ? p.relativeVelocity : -p.relativeVelocity;
    c.contacts.assign(p.contacts.begin(), p.contacts.end());
    if (!fromA)
      for (ContactPoint& cp : c.contacts) {
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
    return c;
  };
  const unsigned bits = CollisionBit(phase);
  if (HasReceiver(*p.a, bits)) SendCollision(phase, *p.a, build(true), p.ida, p.idb);
  if (!Gone(p.ida, p.idb) && HasReceiver(*p.b, bits)) SendCollision(phase, *p.b, build(false), p.idb, p.ida);
}

namespace {
// The objects that hear about a collider's contacts: its own, and its rigid body's when that
// sits on another object (a collider on a child of the body). While the pair is not gone both
// are alive: destroying either takes the collider out of the world first.
int Receivers(const WorldImpl& w, Collider& self, GameObject* (&out)[2]) {
  out[0] = &self.gameObject();
  Rigidbody* rb = w.AttachedBody(self);
  if (rb && &rb->gameObject() != &self.gameObject()) {
    out[1] = &rb->gameObject();
    return 2;
  }
  return 1;
}

unsigned TriggerBit(int phase) {
  return phase == kEnter ? detail::kCbTriggerEnter : phase == kStay ? detail::kCbTriggerStay : detail::kCbTriggerExit;
}
}  // namespace

unsigned WorldImpl::CollisionBit(int phase) {
  return phase == kEnter ? detail::kCbCollisionEnter
         : phase == kStay ? detail::kCbCollisionStay
                          : detail::kCbCollisionExit;
}

// Cached until the scene state (components, activation, hierarchy) or the owner body changes:
// most pairs that stay touching have no one listening on either side. Read from what the
// objects gathered, not from each component (the state changes most frames at scale); that
// may still name a component since removed, whose delivery then finds no one.
unsigned WorldImpl::ReceiverBits(Collider& self) const {
  ColliderState* s = self.state_;
  if (!s) return ~0u;
  const uint64_t epoch = detail::sceneStateEpoch();
  if (s->receiversEpoch != epoch || s->receiversOwner != s->owner) {
    unsigned bits = 0;
    GameObject* targets[2];
    int n = Receivers(*this, self, targets);
    for (int t = 0; t < n; ++t) bits |= targets[t]->componentCallbacks();
    s->receiverBits = bits;
    s->receiversEpoch = epoch;
    s->receiversOwner = s->owner;
  }
  return s->receiverBits;
}

bool WorldImpl::HasReceiver(Collider& self, unsigned bits) const { return (ReceiverBits(self) & bits) != 0; }

template <class F>
void WorldImpl::SendToReceivers(Collider& self, unsigned bits, int64_t selfId, int64_t otherId, F&& call) {
  if (!HasReceiver(self, bits)) return;
  GameObject* targets[2];
  int n = Receivers(*this, self, targets);
  for (int t = 0; t < n; ++t) {
    if (Gone(selfId, otherId)) return;
    ForEachReceiver(*targets[t], bits, [&](Component& c) {
      if (Gone(selfId, otherId)) return false;
      call(c);
      return true;
    });
  }
}

void WorldImpl::SendTrigger(int phase, Collider& self, Collider& other, int64_t selfId, int64_t otherId) {
  SendToReceivers(self, TriggerBit(phase), selfId, otherId, [&](Component& c) {
    if (phase == kEnter) c.OnTriggerEnter(other);
    else if (phase == kStay) c.OnTriggerStay(other);
    else c.OnTriggerExit(other);
  });
}

void WorldImpl::SendCollision(int phase, Collider& self, const Collision& col, int64_t selfId, int64_t otherId) {
  SendToReceivers(self, CollisionBit(phase), selfId, otherId, [&](Component& c) {
    if (phase == kEnter) c.OnCollisionEnter(col);
    else if (phase == kStay) c.OnCollisionStay(col);
    else c.OnCollisionExit(col);
  });
}

}  // namespace engine::detail
