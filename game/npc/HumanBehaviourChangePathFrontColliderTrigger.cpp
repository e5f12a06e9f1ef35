/*
 * Looks up the crocodile's capsule and, unless obj is already set, the human behaviour above it,
 * then has physics ignore that capsule against its own trigger once it enters.
 */
#include "game/npc/HumanBehaviourChangePathFrontColliderTrigger.h"

#include "game/npc/HumanBehaviour.h"
#include "game/npc/FrontTriggerCapsule.h"

namespace game {

void HumanBehaviourChangePathFrontColliderTrigger::Start() {
  _playerCharacterController = front_trigger::PlayerCapsule();
  if (!obj) obj = GetComponentInParent<HumanBehaviour>();
}

void HumanBehaviourChangePathFrontColliderTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Player")) front_trigger::KeepCapsuleOut(*this, other, _playerCharacterController);
}

}  // namespace game
