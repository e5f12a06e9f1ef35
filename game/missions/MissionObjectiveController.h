// On the mission pop-up: types the mission sentence on its first frame, and when the player
// closes the pop-up raises OnTimeInitilize (the level clock starts), hides the sub-menus, ends
// the opening cut-scene and lets the HUD hub enable its buttons or the tutorial step.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "game/core/Constants.h"
#include "game/core/GameMode.h"

namespace game {

class Typewriter;

class MissionObjectiveController : public engine::Component {
 public:
  using GameTime = engine::Event<>;
  static inline GameTime OnTimeInitilize;

  engine::Ref<Typewriter> TextType;

  // The sentence for a mode and level type; `missionCount` is the level's mission count and
  // `killRaceTarget` the kill race's target from the level table.
  static std::string MissionSentence(GameMode mode, Constants::LevelType type, std::int32_t missionCount,
                                     std::int32_t killRaceTarget);

  void Start() override;
  void closeStoryLinePopUp();
};

}  // namespace game
