// The player spawn, on the level's reference object: at level start it switches on the level's
// mode content, creates the crocodile at the level's start point with a coin chest beside it,
// hands the crocodile to the level references and points the follow camera at it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace game {

class PlayerSpawnManager : public engine::Component {
 public:
  static constexpr const char* kPlayerResource = "Player/PlayerCrocodile";
  static constexpr const char* kCameraTargetName = "EmptyBody";  // the point the camera follows

  std::vector<engine::Ref<engine::GameObject>> CrocodilePositionPerLevel;  // start point per level index
  std::vector<engine::Ref<engine::GameObject>> SimpleModeData;             // level content switched on at spawn
  engine::Prefab coinChest;                                                // created at the start point

  engine::Ref<engine::GameObject> player;  // the created crocodile
  std::string playerName = kPlayerResource;
  engine::Ref<engine::Component> _smoothFollow;  // the main camera's follow component, when it has one

  // Spawns the crocodile for UserPrefs::currentLevel. Called by the level references.
  void Init();

 private:
  void StartFollowCamera();
};

}  // namespace game
