/*
 * Counts down to the NPC's removal once ParentNull is set: Update takes the frame time off timer
 * and destroys the object when it falls below zero.
 */
#include "game/npc/NPCDestroyController.h"

#include "engine/core/time.h"

namespace game {

void NPCDestroyController::Awake() { _animator = GetComponent<engine::Animator>(); }

void NPCDestroyController::IsGrabbed(bool value) {
  isGrabbed = value;
  if (engine::Animator* a = _animator.get()) a->SetBool("Death", true);
}

void NPCDestroyController::Update() {
  if (!ParentNull) return;
  timer -= engine::Time::deltaTime();
  if (timer < 0.0f) engine::Destroy(&gameObject());
}

}  // namespace game
