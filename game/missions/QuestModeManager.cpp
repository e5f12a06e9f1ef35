/*
 * Supplies a random NPC at a random route point, in the MaxKill mode only. SpawnEnemy finds the
 * level, lets ChooseFor copy the matching templates and route into the working lists, then draws
 * one index for each. Those lists persist between calls, so a missing level or an unlisted area
 * reuses the last choice.
 */
#include "game/missions/QuestModeManager.h"

#include "engine/core/random.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/missions/References.h"

namespace game {

// A References on the same object is preferred to the shared instance.
References* QuestModeManager::Level() const {
  if (References* own = GetComponent<References>()) return own;
  return References::Instance.get();
}

void QuestModeManager::ChooseFor(std::int32_t areaIndex, const References& level) {
  switch (areaIndex) {
    case 1:
      allNPC = humans;
      spawningPointsAndMovementPoints = level.RunningPoints;
      break;
    case 2:
      allNPC = humans;
      spawningPointsAndMovementPoints = level.RunningPoints1;
      break;
    case 3:
      allNPC = animals;
      spawningPointsAndMovementPoints = level.AnimalRunningPoints;
      break;
    case 4:
      allNPC = animals;
      spawningPointsAndMovementPoints = level.AnimalRunningPoints1;
      break;
    default:
      break;  // keeps the previous spawn's choice
  }
}

engine::GameObject* QuestModeManager::SpawnEnemy() {
  if (Variables::_gameMode != GameMode::MaxKill) return nullptr;
  if (const References* level = Level()) ChooseFor(level->AreaIndexFor(UserPrefs::currentLevel), *level);
  // Checked before the draws, as an empty list has no valid index to draw.
  if (allNPC.empty() || spawningPointsAndMovementPoints.empty()) return nullptr;
  numberNPC = engine::Random::Range(0, static_cast<int>(allNPC.size()));
  numberSpawnPoints = engine::Random::Range(0, static_cast<int>(spawningPointsAndMovementPoints.size()));
  const engine::Prefab& npc = allNPC[static_cast<size_t>(numberNPC)];
  const engine::GameObject* point = spawningPointsAndMovementPoints[static_cast<size_t>(numberSpawnPoints)].get();
  // An empty slot ends the call with null; no second draw is made.
  if (!npc || !point) return nullptr;
  return engine::Instantiate(npc, point->transform().position(), point->transform().rotation());
}

}  // namespace game
