// The level references: one per play scene, on the level's manager object (tagged "Manager").
// Through it the level finds the player, the way-point routes, the attack templates, the opening
// cut-scene and the quest area index. When loaded it starts the level: spawns the player, fills
// the route arrays and switches the menus to the HUD. Scene values are set by the level builder.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace game {

class PlayerController;
class PlayerSpawnManager;

class References : public engine::Behaviour {
 public:
  static inline engine::Ref<References> Instance;  // the holder of the loaded level

  engine::Ref<engine::GameObject> player;                     // written by the player spawn
  engine::Ref<engine::GameObject> RunningPointsParent;        // first human route
  engine::Ref<engine::GameObject> AnimalRunningPointsParent;  // first animal route
  engine::Ref<engine::GameObject> JetSkiMovePointsParent;
  engine::Ref<engine::GameObject> RunningPointsParent1;        // second human route
  engine::Ref<engine::GameObject> AnimalRunningPointsParent1;  // second animal route
  std::vector<engine::Ref<engine::GameObject>> RunningPoints;  // children of the parents, in order
  std::vector<engine::Ref<engine::GameObject>> AnimalRunningPoints;
  std::vector<engine::Ref<engine::GameObject>> AnimalRunningPoints1;
  std::vector<engine::Ref<engine::GameObject>> RunningPoints1;
  std::vector<engine::Ref<engine::GameObject>> JetSkiMovePoints;
  // Per level index: 1/2 the first/second human area, 3/4 the second/first animal area.
  std::vector<std::int32_t> AreaIndexforQuestMode;
  engine::Ref<engine::GameObject> cutSceneTarget;
  engine::Prefab FireAttack;
  engine::Prefab attakProjectile;
  engine::Prefab attackEffect;
  engine::Vector3 cutScenePosition{0.0f};            // metres; the cut-scene camera stands at target - this
  engine::Ref<engine::GameObject> startCutsceneObj;  // the cut-scene camera rig, inactive between
  engine::Ref<PlayerSpawnManager> playerSpawnManager;
  engine::Ref<engine::GameObject> Manager;  // the object carrying this holder

  static constexpr float kCutSceneSeconds = 3.0f;

  References();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  engine::Transform* GetPlayer() const;
  // The player's locomotion component; null until the crocodile carries one.
  PlayerController* GetPlayerController() const;
  void SetPlayer(engine::GameObject* p) { player = p; }

  // The quest area index of a level, or 0 when the table has no entry for it.
  std::int32_t AreaIndexFor(int level) const;

  void playStartCutScene();
  void StopCutscene();

 private:
  void FillRoutes();
};

}  // namespace game
