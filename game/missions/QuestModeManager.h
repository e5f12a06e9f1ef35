// The kill race's prey supply, on the level's manager object: each time a competitor scores it
// spawns one fresh NPC of the level's kind at a random point of the level's route, so the level
// never runs out of prey. Does nothing in the other modes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace game {

class References;

class QuestModeManager : public engine::Component {
 public:
  std::vector<engine::Prefab> humans;   // NPC templates for human levels (scene)
  std::vector<engine::Prefab> animals;  // NPC templates for animal levels (scene)
  std::vector<engine::Prefab> allNPC;   // the templates chosen at the last spawn
  std::vector<engine::Ref<engine::GameObject>> spawningPointsAndMovementPoints;  // the route chosen last
  std::int32_t numberNPC = 0;          // template index drawn at the last spawn
  std::int32_t numberSpawnPoints = 0;  // route point index drawn at the last spawn

  // Returns the new NPC, or null when nothing was spawned.
  engine::GameObject* SpawnEnemy();

 private:
  References* Level() const;
  void ChooseFor(std::int32_t areaIndex, const References& level);
};

}  // namespace game
