/*
 * Applies two separate world-space impulses to the assigned rigidbody, and does nothing when none
 * is assigned.
 */
#include "game/npc/AddForce.h"

namespace game {

void AddForce::AddUpForceRagdoll() {
  engine::Rigidbody* body = rig.get();
  if (!body) return;
  body->AddForce(engine::math::kUp * kUpImpulse, engine::ForceMode::Impulse);
  body->AddForce(-engine::math::kRight * kSideImpulse, engine::ForceMode::Impulse);
}

}  // namespace game
