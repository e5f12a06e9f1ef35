// The menu registry of the play scene. When created it registers itself with UIManager (it
// hides nothing: the level start's switch to "HUD" does); it is destroyed with its scene.
#pragma once

#include <string_view>

#include "game/ui/SceneMenuRegistry.h"

namespace game {

class GameplayUIManager : public SceneMenuRegistry {
 public:
  void Awake() override;
  // The first sub-menu entry of that name, shown or not; nullptr when never loaded.
  engine::GameObject* GetActiveSubMenu(std::string_view name) const;
};

}  // namespace game
