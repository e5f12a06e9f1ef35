/*
 * Converts between episode numbers and game modes, and starts a level by writing the session state
 * before asking the game manager for the scene. The two conversions undo each other for episodes 1
 * to 3.
 */
#include "game/ui/LevelStart.h"

#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"

namespace game {

namespace {
constexpr int kPlaySceneIndex = 2;
}

GameMode ModeOfEpisode(int episode) {
  switch (episode) {
    case 2:
      return GameMode::MASSACRE;
    case 3:
      return GameMode::MaxKill;
    default:
      return GameMode::CAREER;
  }
}

int EpisodeOfMode(GameMode mode) {
  switch (mode) {
    case GameMode::CAREER:
      return 1;
    case GameMode::MASSACRE:
      return 2;
    case GameMode::MaxKill:
      return 3;
    case GameMode::OtherTarget:
      break;
  }
  return 0;
}

void StartLevel(int episode, int level) {
  UserPrefs::currentEpisode = episode;
  Variables::_gameMode = ModeOfEpisode(episode);
  UserPrefs::currentLevel = level;
  // SetMissionType takes no arguments, so the session's mode and level must already be stored.
  GameManager* gm = GameManager::Instance();
  gm->SetMissionType();
  gm->LoadLoadingScreen(kPlaySceneIndex);
}

}  // namespace game
