#include "game/npc/HunterPlayerDetector.h"

#include "engine/physics/physics.h"
#include "game/npc/HunterAI.h"

namespace game {

void HunterPlayerDetector::Awake() {
  if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
    _playerCharacterController = player->GetComponent<engine::CharacterController>();
  anim = GetComponentInParent<engine::Animator>();
  if (const engine::Transform* parent = transform().parent()) _hunterAI = parent->GetComponent<HunterAI>();
}

void HunterPlayerDetector::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (&other == _playerCharacterController.get()) {
    if (auto* own = GetComponent<engine::Collider>()) engine::Physics::IgnoreCollision(&other, own);
    return;
  }
  if (HunterAI* hunter = _hunterAI.get()) hunter->AttackPlayer = true;
  if (engine::Animator* a = anim.get()) a->SetBool(HunterAI::Fire, true);
}

void HunterPlayerDetector::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (engine::Animator* a = anim.get()) a->SetBool(HunterAI::Fire, false);
  if (HunterAI* hunter = _hunterAI.get()) hunter->AttackPlayer = false;
}

}  // namespace game
