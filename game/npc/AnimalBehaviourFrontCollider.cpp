/*
 * Fetches the player's capsule once at start and passes it to the shared front-trigger helper on
 * each contact tagged "Player".
 */
#include "game/npc/AnimalBehaviourFrontCollider.h"

#include "game/npc/AnimalBehaviour.h"
#include "game/npc/FrontTriggerCapsule.h"

namespace game {

void AnimalBehaviourFrontCollider::Start() {
  _playerCharacterController = front_trigger::PlayerCapsule();
  // A reference assigned beforehand is kept; the parents are searched only when it is empty.
  if (!obj) obj = GetComponentInParent<AnimalBehaviour>();
}

void AnimalBehaviourFrontCollider::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Player")) front_trigger::KeepCapsuleOut(*this, other, _playerCharacterController);
}

}  // namespace game
