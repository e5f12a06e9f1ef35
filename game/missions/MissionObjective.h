// Brings up the mission pop-up ("uGUIMenus/MissionObjectivePopUp") under its own object a few
// seconds after that object starts; once per object.
#pragma once

#include "engine/core/engine.h"

namespace game {

class MissionObjective : public engine::Behaviour {
 public:
  static constexpr const char* kPopUpResource = "uGUIMenus/MissionObjectivePopUp";
  static constexpr float kDelaySeconds = 3.0f;

  MissionObjective();
  void Start() override;
  void instantiateMissionObjective();

 private:
  bool shown_ = false;
};

}  // namespace game
