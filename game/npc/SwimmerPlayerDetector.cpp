/*
 * Links the player's approach to the swimmer's pace. Entry and exit both require the Player tag
 * and a swimmer on land, then flip the Walk and Run animator flags and set the agent's speed;
 * entry also switches the game's sound state. The animator and the swimmer are looked up on a
 * parent in Start, and a missing swimmer ends either event early.
 */
#include "game/npc/SwimmerPlayerDetector.h"

#include "engine/navigation/navmesh_agent.h"
#include "game/npc/FrontTriggerCapsule.h"
#include "game/core/GameManager.h"
#include "game/npc/StartSwimming.h"

namespace game {

void SwimmerPlayerDetector::Start() {
  _playerCharacterController = front_trigger::PlayerCapsule();
  anim = GetComponentInParent<engine::Animator>();
  swimmer_ = GetComponentInParent<StartSwimming>();
}

void SwimmerPlayerDetector::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  // Comes before the OnLand check, so it also runs for contacts made while the swimmer is still at
  // sea.
  if (front_trigger::KeepCapsuleOut(*this, other, _playerCharacterController)) return;
  StartSwimming* swimmer = swimmer_.get();
  if (!swimmer || !swimmer->OnLand) return;
  if (engine::Animator* a = anim.get()) {
    a->SetBool(Walk1, false);
    a->SetBool(Run, true);
  }
  if (GameManager* gm = GameManager::Existing()) gm->SetSoundState(SoundState::SCREAMSOUND);
  if (engine::NavMeshAgent* agent = swimmer->agent.get()) agent->speed = kRunSpeed;
}

void SwimmerPlayerDetector::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  StartSwimming* swimmer = swimmer_.get();
  if (!swimmer || !swimmer->OnLand) return;
  if (engine::Animator* a = anim.get()) {
    a->SetBool(Run, false);
    a->SetBool(Walk1, true);
  }
  if (engine::NavMeshAgent* agent = swimmer->agent.get()) agent->speed = kWalkSpeed;
}

}  // namespace game
