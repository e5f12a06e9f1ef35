/*
 * Keeps the menu crocodile supplied: when no object tagged Enemy is found, it spawns a random
 * prefab at a random point and makes it the target of the Competitor on its own object.
 */
#include "game/competition/MainMenuAssignTarget.h"

#include "engine/core/random.h"
#include "game/competition/Competitor.h"

namespace game {

void MainMenuAssignTarget::Update() {
  if (!engine::GameObject::FindWithTag("Enemy")) AssignTarget();
}

engine::GameObject* MainMenuAssignTarget::AssignTarget() {
  if (allNPC.empty() || spawningPointsAndMovementPoints.empty()) return nullptr;
  numberNPC = engine::Random::Range(0, static_cast<int>(allNPC.size()));
  numberSpawnPoints = engine::Random::Range(0, static_cast<int>(spawningPointsAndMovementPoints.size()));
  const engine::Prefab& npc = allNPC[static_cast<size_t>(numberNPC)];
  const engine::GameObject* point = spawningPointsAndMovementPoints[static_cast<size_t>(numberSpawnPoints)].get();
  // An empty entry ends this attempt; Update draws again next frame if there is still no Enemy.
  if (!npc || !point) return nullptr;
  engine::GameObject* spawned = engine::Instantiate(npc, point->transform().position(), point->transform().rotation());
  if (spawned)
    if (auto* croc = GetComponent<Competitor>()) croc->ChangeTarget(&spawned->transform());
  return spawned;
}

}  // namespace game
