// Menu scene: feeds its show crocodile. On the crocodile's first frame, and on every frame in
// which no human is left, it spawns a random prey at a random spawn point and hands it over.
// Its presence also tells the prey grabs that this is the menu scene.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "game/hunting/PreyGrabLinks.h"

namespace game {

class MainMenuAssignTarget : public engine::Component, public MenuTargetChooser {
 public:
  std::vector<engine::Prefab> allNPC;                                            // scene
  std::vector<engine::Ref<engine::GameObject>> spawningPointsAndMovementPoints;  // scene
  std::int32_t numberNPC = 0;
  std::int32_t numberSpawnPoints = 0;

  void Start() override { AssignTarget(); }
  void Update() override;

  // Returns the new NPC, or null when there was nothing to spawn.
  engine::GameObject* AssignTarget();
};

}  // namespace game
