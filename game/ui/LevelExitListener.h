// The pause menu: one on each button of the sub-menu "PauseMenu", the button's object name
// choosing the action. Showing the menu stops game time, sets the pause flag, blocks the HUD
// buttons and silences the game; any button gives time and sound back, then resumes, restarts
// the level or goes home.
#pragma once

#include "engine/core/engine.h"

namespace game {

class LevelExitListener : public engine::Component {
 public:
  engine::Ref<engine::GameObject> manager;  // the object named "Manager", found when shown

  void OnEnable() override;
  void BtnOnClick();
};

}  // namespace game
