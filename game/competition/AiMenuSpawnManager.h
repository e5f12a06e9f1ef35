// Menu scene: after each meal of a show crocodile, one new prey at one of four places.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "game/hunting/PreyGrabLinks.h"

namespace game {

class AiMenuSpawnManager : public engine::Component, public MenuPreySpawner {
 public:
  static constexpr int kSpawnChoices = 4;  // both arrays hold at least this many

  static inline engine::Ref<AiMenuSpawnManager> Instance;

  std::vector<engine::Ref<engine::Transform>> AiPosition;  // scene
  std::vector<engine::Prefab> AiPrefebs;                   // scene

  void Awake() override { Instance = this; }
  void OnDestroy() override;

  void SpawnAi() override;
};

}  // namespace game
