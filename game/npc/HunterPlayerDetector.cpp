/*
 * Finds the hunter on the direct parent and an animator above it, then switches the animator's
 * Fire parameter and the hunter's AttackPlayer together as the crocodile's colliders enter and
 * leave.
 */
#include "game/npc/HunterPlayerDetector.h"

#include "game/npc/FrontTriggerCapsule.h"
#include "game/npc/HunterAI.h"

namespace game {

void HunterPlayerDetector::Awake() {
  _playerCharacterController = front_trigger::PlayerCapsule();
  anim = GetComponentInParent<engine::Animator>();
  if (const engine::Transform* parent = transform().parent()) _hunterAI = parent->GetComponent<HunterAI>();
}

void HunterPlayerDetector::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  // The capsule's entry only sets up the ignored pair; firing waits for another collider tagged
  // Player.
  if (front_trigger::KeepCapsuleOut(*this, other, _playerCharacterController)) return;
  if (HunterAI* hunter = _hunterAI.get()) hunter->AttackPlayer = true;
  if (engine::Animator* a = anim.get()) a->SetBool(HunterAI::Fire, true);
}

void HunterPlayerDetector::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (engine::Animator* a = anim.get()) a->SetBool(HunterAI::Fire, false);
  if (HunterAI* hunter = _hunterAI.get()) hunter->AttackPlayer = false;
}

}  // namespace game
