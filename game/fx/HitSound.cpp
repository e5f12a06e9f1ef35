/*
 * Filters collisions by the "Player" tag and passes a hit on to the game manager; without a
 * manager the hit is dropped.
 */
#include "game/fx/HitSound.h"

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "game/core/GameManager.h"

namespace game {

void HitSound::OnCollisionEnter(const engine::Collision& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("Player")) return;
  if (GameManager* manager = GameManager::Existing()) manager->SetSoundState(SoundState::HITSOUND);
}

}  // namespace game
