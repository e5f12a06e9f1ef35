/*
 * Starts the birds' flight once, when the player enters the trigger, and then moves the whole
 * object forward and slightly upwards each frame until its delayed removal.
 */
#include "game/npc/EagleAI.h"

#include "engine/physics/collider.h"
#include "game/core/GameManager.h"

namespace game {

void EagleAI::OnTriggerEnter(engine::Collider& other) {
  if (fly || !other.CompareTag("Player")) return;
  // Set before anything else; it blocks a second start and lets Update begin moving the object.
  fly = true;
  if (GameManager* gm = GameManager::Existing()) gm->SetSoundState(SoundState::BIRDFLEW);
  for (const auto& bird : birdsAnimators)
    if (engine::Animator* a = bird.get()) a->SetTrigger(Fly);
  // The delay keeps the object alive so that the flight can be seen.
  engine::Destroy(&gameObject(), kRemoveAfter);
  if (auto* trigger = GetComponent<engine::Collider>()) trigger->setEnabled(false);
}

void EagleAI::Update() {
  if (!fly) return;
  engine::Transform& t = transform();
  t.setPosition(t.position() + t.forward() * (2.0f * speed) + t.up() * (0.1f * speed));
}

}  // namespace game
