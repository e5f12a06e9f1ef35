/*
 * Counts game time once the briefing event has fired and turns it into stars for the current
 * level. The subscription lasts only while the component is enabled, and AssignStars writes the
 * rating to the profile.
 */
#include "game/ui/StarsLogic.h"

#include "engine/core/time.h"
#include "game/core/Constants.h"
#include "game/core/UserPrefs.h"
#include "game/missions/MissionObjectiveController.h"

namespace game {

void StarsLogic::OnEnable() { MissionObjectiveController::OnTimeInitilize.Add(this, [this] { StartTime(); }); }

void StarsLogic::OnDisable() { MissionObjectiveController::OnTimeInitilize.Remove(this); }

void StarsLogic::Update() {
  if (isGameStart) timeLevelComplete += engine::Time::deltaTime();
}

void StarsLogic::StartTime() { isGameStart = true; }

int StarsLogic::StarsFor(int level, float seconds) {
  if (level < 0 || level >= Constants::kLevelsPerEpisode) return 1;
  // Both limits are inclusive, and the tighter one is tested first. A level without limits in the
  // table rates 1 star.
  if (seconds <= Constants::timeForLevel[level][0]) return 3;
  if (seconds <= Constants::timeForLevel[level][1]) return 2;
  return 1;
}

void StarsLogic::AssignStars() {
  const int level = UserPrefs::currentLevel;
  // Keeps the write below inside the star table; an unknown level stores nothing.
  if (level < 0 || level >= UserPrefs::kLevelCount) return;
  UserPrefs::LevelsStars[level][StarColumn(UserPrefs::currentEpisode)] = StarsFor(level, timeLevelComplete);
  UserPrefs::Save();
}

}  // namespace game
