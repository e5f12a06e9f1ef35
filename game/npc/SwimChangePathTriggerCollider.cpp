/*
 * Filters trigger entries down to colliders tagged Player while the swimmer is on land, then calls
 * AssignLastPath, which sets a destination but leaves both route indices unchanged.
 */
#include "game/npc/SwimChangePathTriggerCollider.h"

#include "game/npc/FrontTriggerCapsule.h"
#include "game/npc/StartSwimming.h"

namespace game {

void SwimChangePathTriggerCollider::Start() {
  _playerCharacterController = front_trigger::PlayerCapsule();
  // An obj that is already set is kept.
  if (!obj) obj = GetComponentInParent<StartSwimming>();
}

void SwimChangePathTriggerCollider::OnTriggerEnter(engine::Collider& other) {
  StartSwimming* swimmer = obj.get();
  if (!other.CompareTag("Player") || !swimmer || !swimmer->OnLand) return;
  if (front_trigger::KeepCapsuleOut(*this, other, _playerCharacterController)) return;
  swimmer->AssignLastPath();
}

}  // namespace game
