// The level timer and star rating, on the level's manager object. The clock starts when the
// mission briefing closes (MissionObjectiveController::OnTimeInitilize) and runs in game time
// until the level is left, the 2 s before the result screen included. The complete screen asks
// for the rating once; the newest rating replaces the stored one.
#pragma once

#include "engine/core/engine.h"

namespace game {

class StarsLogic : public engine::Component {
 public:
  float timeLevelComplete = 0.0f;  // seconds of game time since the clock started
  bool isGameStart = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void StartTime();
  // Rates timeLevelComplete against the current level's limits, stores it and saves.
  void AssignStars();

  // 3 at or below the level's first limit, 2 at or below its second, else 1.
  static int StarsFor(int level, float seconds);
  // The star-table column of an episode: 1 for episode 2, 0 for the others.
  static int StarColumn(int episode) { return episode == 2 ? 1 : 0; }
};

}  // namespace game
