// Ray casts and sphere overlaps against the colliders in the world, filtered by layer mask and
// trigger choice; a rigid body's parts are told apart by their child index.
#include <algorithm>

#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/world_impl.h"

namespace engine::detail {
namespace {

constexpr float kMaxRayLength = 1.0e5f;  // metres; an "infinite" ray stops here

const btCollisionObject* ObjectOf(const btBroadphaseProxy* p) {
  return static_cast<const btCollisionObject*>(p->m_clientObject);
}

// A standalone collider is judged at once; a body's parts one by one when hit.
bool ProxySees(const btBroadphaseProxy* p, int mask, bool triggers) {
  const Entry* e = WorldImpl::EntryOf(ObjectOf(p));
  if (!e) return false;
  return e->isBody || WorldImpl::QuerySees(*static_cast<const ColliderState*>(e), mask, triggers);
}

int PartIndex(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
  const Entry* e = WorldImpl::EntryOf(o);
  // For a compound, Bullet puts the child's index into m_triangleIndex. For a mesh the same field
  // is a real triangle number, so it counts as a part index for bodies only.
  return e && e->isBody && info ? info->m_triangleIndex : 0;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const WorldImpl& w, const btVector3& from, const btVector3& to, int mask, bool triggers)
      : ClosestRayResultCallback(from, to), world(w), mask(mask), triggers(triggers) {}
  // Replaces Bullet's group and mask test, so queries filter by layer and trigger choice instead.
  bool needsCollision(btBroadphaseProxy* p) const override { return ProxySees(p, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = world.ColliderAt(r.m_collisionObject, PartIndex(r.m_collisionObject, r.m_localShapeInfo));
    // Returning the fraction unchanged leaves the ray unclipped: a part this query can't see
    // doesn't hide one behind it.
    if (!c || !WorldImpl::QuerySees(*WorldImpl::StateOf(*c), mask, triggers)) return m_closestHitFraction;
    // Bullet reports hits no farther than the closest fraction so far, so the last accepted
    // collider is the nearest.
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const WorldImpl& world;
  int mask;
  bool triggers;
  Collider* hit = nullptr;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const WorldImpl& w, const btCollisionObject* probe, int mask, bool triggers,
                  std::vector<Collider*>& out)
      : world(w), probe(probe), mask(mask), triggers(triggers), out(out) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return ProxySees(p, mask, triggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet may hand over the two objects in either order; the part index has to come from the
    // side that isn't the probe.
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    const Entry* e = WorldImpl::EntryOf(other);
    // A contact test can also report points with a gap between the surfaces; beyond 0.0001 they
    // don't count as overlap.
    if (!e || cp.getDistance() > 1e-4f) return 0;
    Collider* c = world.ColliderAt(other, e->isBody ? (probeFirst ? i1 : i0) : 0);
    if (!c || !WorldImpl::QuerySees(*WorldImpl::StateOf(*c), mask, triggers)) return 0;
    // One collider can yield several contact points, yet it is listed once.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return 0;
  }
  const WorldImpl& world;
  const btCollisionObject* probe;
  int mask;
  bool triggers;
  std::vector<Collider*>& out;
};

}  // namespace

bool WorldImpl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        bool hitTriggers, RaycastHit* hit) {
  float length = glm::length(direction);
  // Negated comparisons make NaN fail as well; a zero direction or distance hits nothing.
  if (!(length > 1e-6f) || !(maxDistance > 0.0f)) return false;
  Vector3 dir = direction / length;
  // An infinite maxDistance would otherwise give a ray end that isn't finite.
  float distance = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
  RayCallback cb(*this, from, to, layerMask, hitTriggers);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hit) return false;
  if (hit) {
    hit->collider = cb.hit;
    hit->point = ToVec(cb.m_hitPointWorld);
    hit->normal = math::Normalized(ToVec(cb.m_hitNormalWorld));
    // The fraction is relative to the clamped length: 0.25 of a 40 m ray is 10 m.
    hit->distance = cb.m_closestHitFraction * distance;
  }
  return true;
}

void WorldImpl::Overlap(const Vector3& position, float radius, int layerMask, bool hitTriggers,
                        std::vector<Collider*>& out) {
  out.clear();
  // A zero or negative radius becomes a tiny sphere instead of an invalid shape.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(Translation(position));
  OverlapCallback cb(*this, &probe, layerMask, hitTriggers, out);
  // The probe lives on the stack and is never added to the world; contactTest uses its shape and
  // pose directly.
  world_->contactTest(&probe, cb);
}

}  // namespace engine::detail
