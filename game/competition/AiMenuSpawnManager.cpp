/*
 * Spawns one random menu prey; a single index picks both prefab and place, so entries of the two
 * arrays belong together in pairs.
 */
#include "game/competition/AiMenuSpawnManager.h"

#include "engine/core/random.h"

namespace game {

void AiMenuSpawnManager::OnDestroy() {
  // A registration that has since passed to another instance is left alone.
  if (Instance.get() == this) Instance.reset();
}

void AiMenuSpawnManager::SpawnAi() {
  const size_t i = static_cast<size_t>(engine::Random::Range(0, kSpawnChoices));
  if (i >= AiPrefebs.size() || i >= AiPosition.size()) return;
  const engine::Transform* at = AiPosition[i].get();
  if (!AiPrefebs[i] || !at) return;
  engine::Instantiate(AiPrefebs[i], at->position(), at->rotation());
}

}  // namespace game
