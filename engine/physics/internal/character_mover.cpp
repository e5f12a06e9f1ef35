// The character mover's Move, in three sweeps of its capsule: up (rising motion plus the step
// lift), sideways (sliding along what blocks it; ground steeper than the slope limit acts as a
// vertical wall) and down (falling motion plus the lift, probing `skinWidth` further for
// ground). A step that lands it on steep ground is taken back and the move redone without it.
// Last, any overlap left with a solid collider is pushed out; a push that would drive the capsule
// down (it stands in the ground, or a ledge came back around it) lifts it on top instead, so
// the mover never goes down through what it stands on.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/world_impl.h"

namespace engine::detail {
namespace {

constexpr float kContactGap = 0.005f;  // metres kept between the capsule and what blocks it
constexpr int kMaxSlides = 4;
constexpr int kMaxRecoveries = 4;
const Vector3 kUp{0.0f, 1.0f, 0.0f};

// Whether an object can block the mover at all (its body's parts are checked when hit).
bool CanBlock(const WorldImpl& w, const ColliderState& self, const Entry* e) {
  if (!e || e == &self || (self.owner && e->owner == self.owner) || !w.LayersMeet(self.layer, e->layer)) return false;
  if (e->isBody) return true;
  auto* s = static_cast<const ColliderState*>(e);
  return !s->trigger && !w.IsIgnored(self.collider, s->collider);
}

Collider* BlockingPart(const WorldImpl& w, const ColliderState& self, const btCollisionObject* o, int index) {
  const Entry* e = WorldImpl::EntryOf(o);
  if (!e) return nullptr;
  Collider* c = w.ColliderAt(o, e->isBody ? index : 0);
  return c && !w.IsIgnored(self.collider, c) ? c : nullptr;
}

struct SweepHit {
  bool hit = false;
  float fraction = 1.0f;
  Vector3 normal{0.0f};
  Vector3 point{0.0f};
  Collider* collider = nullptr;
};

struct MoverSweep final : btCollisionWorld::ClosestConvexResultCallback {
  MoverSweep(const WorldImpl& w, const ColliderState& self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), world(w), self(self), dir((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    return CanBlock(world, self, WorldImpl::EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject)));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = BlockingPart(world, self, r.m_hitCollisionObject, index);
    if (!c) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir) > -1e-4f) return m_closestHitFraction;  // leaving it or sliding along it
    r.m_hitNormalLocal = n;
    collider = c;
    return ClosestConvexResultCallback::addSingleResult(r, true);
  }
  const WorldImpl& world;
  const ColliderState& self;
  btVector3 dir;
  Collider* collider = nullptr;
};

// The deepest overlap of the capsule where it stands, and the way out of it.
struct MoverOverlap final : btCollisionWorld::ContactResultCallback {
  MoverOverlap(const WorldImpl& w, const ColliderState& self) : world(w), self(self) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    return CanBlock(world, self, WorldImpl::EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject)));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    float d = cp.getDistance();
    if (d >= -1e-4f || d >= depth) return 0;
    bool selfFirst = w0->getCollisionObject() == self.object.get();
    Collider* c = BlockingPart(world, self, selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                               selfFirst ? i1 : i0);
    if (!c) return 0;
    depth = d;
    out = ToVec(selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);  // from the other towards the mover
    point = ToVec(selfFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
    collider = c;
    return 0;
  }
  const WorldImpl& world;
  const ColliderState& self;
  float depth = 0.0f;
  Vector3 out{0.0f};
  Vector3 point{0.0f};
  Collider* collider = nullptr;
};

class Mover {
 public:
  Mover(WorldImpl& w, CharacterController& cc, ColliderState& s, const Vector3& motion,
        std::vector<ControllerColliderHit>& hits)
      : w_(w), cc_(cc), s_(s), hits_(hits), motion_(motion) {
    moveDirection_ = math::Normalized(motion);
    cosSlope_ = std::cos(std::clamp(cc.slopeLimit(), 0.0f, 90.0f) * math::kDeg2Rad);
    skin_ = cc.skinWidth();
  }

  // Returns the displacement; `flags` says where it was blocked.
  Vector3 Run(const Vector3& start, CollisionFlags& flags) {
    start_ = start;
    if (!Passes(cc_.stepOffset())) {
      Passes(0.0f);
    } else if (sideBlocked_ && lifted_ > 0.0f) {
      // Lifted for a step but blocked anyway: it must not stop short of where a plain move goes.
      Vector3 steppedPos = pos_;
      CollisionFlags steppedFlags = flags_;
      std::vector<ControllerColliderHit> steppedHits = hits_;
      Vector3 across = math::Normalized(Vector3(motion_.x, 0.0f, motion_.z));
      Passes(0.0f);
      if (glm::dot(pos_ - start_, across) <= glm::dot(steppedPos - start_, across) + 1e-4f) {
        pos_ = steppedPos;
        flags_ = steppedFlags;
        hits_ = std::move(steppedHits);
      }
    }
    Recover();
    flags = flags_;
    return pos_ - start_;
  }

  // Only the push out of overlaps, where it stands.
  Vector3 Resolve(const Vector3& start) {
    start_ = pos_ = start;
    Recover();
    return pos_ - start_;
  }

 private:
  // False when the step has to be taken back.
  bool Passes(float stepOffset) {
    pos_ = start_;
    flags_ = CollisionFlags::None;
    travelled_ = 0.0f;
    sideBlocked_ = false;
    lifted_ = 0.0f;
    hits_.clear();
    Vector3 side(motion_.x, 0.0f, motion_.z);
    float vertical = motion_.y;
    bool step = stepOffset > 0.0f && glm::dot(side, side) > 1e-10f && vertical <= 0.0f;
    float rise = std::max(vertical, 0.0f);
    float lift = step ? stepOffset : 0.0f;

    if (rise + lift > 0.0f) {
      SweepHit h = Sweep(kUp * (rise + lift));
      float travel = h.hit ? std::max(0.0f, h.fraction * (rise + lift) - kContactGap) : rise + lift;
      pos_.y += travel;
      travelled_ += std::min(travel, rise);
      lifted_ = std::max(0.0f, travel - rise);
      if (h.hit && rise > 0.0f) {
        flags_ = flags_ | CollisionFlags::Above;
        Record(h);
      }
    }

    Slide(side, true);
    if (vertical > 0.0f) return true;  // going up: nothing to land on

    float fall = lifted_ - vertical;
    float probe = fall + skin_;
    SweepHit h = Sweep(-kUp * probe);
    if (!h.hit) {
      pos_.y -= fall;
      travelled_ -= vertical;
      return true;
    }
    float travel = std::min(fall, std::max(0.0f, h.fraction * probe - kContactGap));
    pos_.y -= travel;
    travelled_ += std::max(0.0f, travel - lifted_);
    Record(h);
    if (h.normal.y >= cosSlope_) {
      flags_ = flags_ | CollisionFlags::Below;
      return true;
    }
    flags_ = flags_ | CollisionFlags::Sides;
    if (lifted_ > 0.0f && pos_.y > start_.y + 1e-3f) return false;  // stepped onto ground too steep to stand on
    float left = fall - travel;  // slide down the steep face with the rest of the fall
    if (left > 1e-5f) {
      Vector3 down = -kUp * left;
      Slide(down - h.normal * glm::dot(down, h.normal), false);
    }
    return true;
  }

  void Slide(const Vector3& motion, bool sidePass) {
    Vector3 remaining = motion;
    for (int i = 0; i < kMaxSlides; ++i) {
      float length = glm::length(remaining);
      if (length < 1e-5f) return;
      Vector3 dir = remaining / length;
      SweepHit h = Sweep(dir * (length + skin_));  // what lies within the skin beyond counts as touched
      if (!h.hit) {
        pos_ += remaining;
        travelled_ += length;
        return;
      }
      float reach = h.fraction * (length + skin_) - kContactGap;
      float travel = std::clamp(reach, 0.0f, length);
      pos_ += dir * travel;
      travelled_ += travel;
      Record(h);
      Vector3 n = h.normal;
      bool walkable = n.y >= cosSlope_;
      flags_ = flags_ | (walkable ? CollisionFlags::Below : n.y < -0.5f ? CollisionFlags::Above : CollisionFlags::Sides);
      if (sidePass && !walkable) sideBlocked_ = true;
      if (reach >= length) return;  // only grazed it: the whole move fits
      if (sidePass && !walkable) {  // steep: slide along it as if it were vertical, never up it
        Vector3 flat(n.x, 0.0f, n.z);
        if (glm::dot(flat, flat) > 1e-8f) n = glm::normalize(flat);
      }
      Vector3 rest = remaining - dir * travel;
      rest -= n * glm::dot(rest, n);
      if (glm::dot(rest, motion) <= 1e-8f) return;  // would turn back: stop in the corner
      remaining = rest;
    }
  }

  void Recover() {
    btCollisionObject& o = *s_.object;
    for (int i = 0; i < kMaxRecoveries; ++i) {
      o.setWorldTransform(Translation(pos_));
      MoverOverlap overlap(w_, s_);
      w_.world().contactTest(&o, overlap);
      if (!overlap.collider) return;
      if (overlap.out.y < -0.05f && LiftOnTop()) continue;
      pos_ += overlap.out * (-overlap.depth + 1e-4f);
      SweepHit h{true, 0.0f, overlap.out, overlap.point, overlap.collider};
      Record(h);
      flags_ = flags_ | (overlap.out.y >= cosSlope_ ? CollisionFlags::Below : CollisionFlags::Sides);
    }
  }

  // From a free spot one capsule height above, down onto what it stands in. False (and left
  // where it was) when there is no free spot up there.
  bool LiftOnTop() {
    btCollisionObject& o = *s_.object;
    btVector3 low, high;
    s_.shape->getAabb(btTransform::getIdentity(), low, high);
    const float lift = (high.y() - low.y()) + 0.1f;
    const Vector3 keep = pos_;
    pos_ = keep + kUp * lift;
    o.setWorldTransform(Translation(pos_));
    MoverOverlap above(w_, s_);
    w_.world().contactTest(&o, above);
    SweepHit h = above.collider ? SweepHit{} : Sweep(-kUp * lift);
    if (!h.hit) {
      pos_ = keep;
      o.setWorldTransform(Translation(pos_));
      return false;
    }
    pos_.y -= std::max(0.0f, h.fraction * lift - kContactGap);
    Record(h);
    if (h.normal.y >= cosSlope_) flags_ = flags_ | CollisionFlags::Below;
    return true;
  }

  SweepHit Sweep(const Vector3& delta) const {
    SweepHit h;
    if (glm::dot(delta, delta) < 1e-12f) return h;
    btTransform from = Translation(pos_), to = Translation(pos_ + delta);
    MoverSweep cb(w_, s_, from.getOrigin(), to.getOrigin());
    w_.world().convexSweepTest(static_cast<const btConvexShape*>(s_.shape), from, to, cb, 0.0f);
    if (!cb.hasHit() || !cb.collider) return h;
    h.hit = true;
    h.fraction = cb.m_closestHitFraction;
    h.normal = math::Normalized(ToVec(cb.m_hitNormalWorld));
    h.point = ToVec(cb.m_hitPointWorld);
    h.collider = cb.collider;
    return h;
  }

  void Record(const SweepHit& h) {
    for (const auto& known : hits_)
      if (known.collider == h.collider) return;
    ControllerColliderHit hit;
    hit.controller = &cc_;
    hit.collider = h.collider;
    hit.gameObject = &h.collider->gameObject();
    hit.rigidbody = w_.AttachedBody(*h.collider);
    hit.point = h.point;
    hit.normal = h.normal;
    hit.moveDirection = moveDirection_;
    hit.moveLength = travelled_;
    hits_.push_back(hit);
  }

  WorldImpl& w_;
  CharacterController& cc_;
  ColliderState& s_;
  std::vector<ControllerColliderHit>& hits_;
  Vector3 motion_;
  Vector3 moveDirection_{0.0f};
  float cosSlope_ = 0.7f;
  float skin_ = 0.08f;
  Vector3 start_{0.0f};
  Vector3 pos_{0.0f};
  CollisionFlags flags_ = CollisionFlags::None;
  float travelled_ = 0.0f;
  float lifted_ = 0.0f;       // how far the step lift raised it in this attempt
  bool sideBlocked_ = false;  // the sideways sweep met a wall
};

}  // namespace

Vector3 WorldImpl::ResolveCharacter(CharacterController& cc) {
  ColliderState* s = StateOf(cc);
  if (!s || s->role != Role::Character) return Vector3(0.0f);
  if (autoSync) SyncTransforms(false);
  std::vector<ControllerColliderHit> hits;
  Mover mover(*this, cc, *s, Vector3(0.0f), hits);
  return mover.Resolve(ToVec(s->object->getWorldTransform().getOrigin()));
}

CollisionFlags WorldImpl::MoveCharacter(CharacterController& cc, const Vector3& motion,
                                        std::vector<ControllerColliderHit>& hits, Vector3& displacement) {
  hits.clear();
  displacement = Vector3(0.0f);
  ColliderState* s = StateOf(cc);
  if (!s || s->role != Role::Character) return CollisionFlags::None;
  if (autoSync) SyncTransforms(false);
  Vector3 start = ToVec(s->object->getWorldTransform().getOrigin());
  CollisionFlags flags = CollisionFlags::None;
  Mover mover(*this, cc, *s, motion, hits);
  displacement = mover.Run(start, flags);
  return flags;
}

}  // namespace engine::detail
