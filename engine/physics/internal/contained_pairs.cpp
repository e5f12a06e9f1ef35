#include "engine/physics/internal/contained_pairs.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "engine/physics/internal/world_impl.h"

namespace engine::detail {
namespace {

// Metres between the body and the box's faces for the answer to be certain.
constexpr btScalar kRoom = 0.25f;

// What Bullet's compound algorithm keeps to itself: whether its child list still matches the
// shape (a changed shape makes it rebuild the list on its next run).
struct CompoundPeek : btCompoundCollisionAlgorithm {
  static bool Current(const btCompoundCollisionAlgorithm& a, const btCompoundShape& shape) {
    return a.*(&CompoundPeek::m_compoundShapeRevision) == shape.getUpdateRevision() &&
           (a.*(&CompoundPeek::m_childCollisionAlgorithms)).size() == shape.getNumChildShapes();
  }
};

bool TriggerBox(const btCollisionObject& o) {
  return (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
         o.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

bool Touching(const btCollisionAlgorithm& child, btManifoldArray& scratch) {
  scratch.resize(0);
  const_cast<btCollisionAlgorithm&>(child).getAllContactManifolds(scratch);
  for (int m = 0; m < scratch.size(); ++m)
    for (int j = 0; j < scratch[m]->getNumContacts(); ++j)
      if (scratch[m]->getContactPoint(j).getDistance() <= 0.0f) return true;
  return false;
}

// Ignored pairs lose their points after the narrowphase (where both sides ignore something);
// they always take Bullet's path.
bool MayDropPoints(const btCollisionObject& a, const btCollisionObject& b) {
  const Entry* ea = WorldImpl::EntryOf(&a);
  const Entry* eb = WorldImpl::EntryOf(&b);
  return !ea || !eb || (ea->ignoreRefs != 0 && eb->ignoreRefs != 0);
}

// Whether `shape` posed at `pose` (in the box's frame) lies within `half` of the box's centre.
bool Within(const btCollisionShape& shape, const btTransform& pose, const btVector3& half) {
  btVector3 lo, hi;
  shape.getAabb(pose, lo, hi);
  for (int axis = 0; axis < 3; ++axis)
    if (lo[axis] < -half[axis] || hi[axis] > half[axis]) return false;
  return true;
}

}  // namespace

bool StaysInside(const btCollisionAlgorithm& algorithm, const btCollisionObject& body, const btCollisionObject& box) {
  if (!TriggerBox(box)) return false;
  const btCollisionShape& shape = *body.getCollisionShape();
  const btVector3 half =
      static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin() - btVector3(kRoom, kRoom, kRoom);
  const btTransform toBox = box.getWorldTransform().inverseTimes(body.getWorldTransform());
  static thread_local btManifoldArray scratch;
  if (shape.isConvex()) return Within(shape, toBox, half) && Touching(algorithm, scratch);
  if (!shape.isCompound()) return false;
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  const auto& algo = static_cast<const btCompoundCollisionAlgorithm&>(algorithm);
  const int n = compound.getNumChildShapes();
  if (n == 0 || !CompoundPeek::Current(algo, compound)) return false;
  for (int i = 0; i < n; ++i) {
    const btCollisionAlgorithm* child = algo.getChildAlgorithm(i);
    if (!child || !Within(*compound.getChildShape(i), toBox * compound.getChildTransform(i), half) ||
        !Touching(*child, scratch))
      return false;
  }
  return true;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  // Only a pair whose algorithm exists already: making one is Bullet's to do, in its order.
  if (pair.m_algorithm && info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
    const auto& o0 = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& o1 = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool box0 = TriggerBox(o0), box1 = TriggerBox(o1);
    if ((box0 || box1) && dispatcher.needsCollision(&o0, &o1) && !MayDropPoints(o0, o1) &&
        ((box1 && StaysInside(*pair.m_algorithm, o0, o1)) || (box0 && StaysInside(*pair.m_algorithm, o1, o0))))
      return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine::detail
