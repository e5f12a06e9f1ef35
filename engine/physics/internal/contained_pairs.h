// Internal: the dispatcher's near callback. A body (or a convex collider: the mover, a body's
// trigger) lying wholly inside a trigger box would cost Bullet a full GJK and EPA every step
// only to say "still inside" again (the activation range and the land volumes hold every NPC
// on the coast); such a pair is skipped instead, its manifold keeping the touching point it has. Everything else Bullet keeps — which pairs have
// algorithms and manifolds, and when they are made and freed — stays exactly as it would be.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::detail {

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// Whether `body` (a convex shape, or a compound of them), as it stands, lies inside the trigger
// box with room to spare and already touches it in every part (exposed for tests).
bool StaysInside(const btCollisionAlgorithm& algorithm, const btCollisionObject& body, const btCollisionObject& box);

}  // namespace engine::detail
