/*
 * Sets up the session at launch and then serves the screens with coin changes, sound events, level
 * setup and scene changes. Start() loads the profile, whose episode and level, together with the
 * session's game mode, later decide what SetMissionType() stores in the shared Constants and
 * Variables. Scene changes all pass through LoadLoadingScreen(), which turns back to the main menu
 * when the play scene is asked for without a valid level.
 */
#include "game/core/GameManager.h"

#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/services/analytics.h"
#include "engine/services/device.h"
#include "game/core/Constants.h"
#include "game/core/Saturating.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

using LevelType = Constants::LevelType;

// Level types outside the career; career levels 1 and 2 are the scripted "other target" ones.
bool IsAnimalLevel(int level) {
  switch (level) {
    case 6: case 7: case 8: case 10: case 12: case 14: case 19: case 20: return true;
    default: return false;
  }
}

// Levels 1 and 2 are neither human nor animal, which is how they fall through to Other_Target in
// career mode.
bool IsHumanLevel(int level) { return level >= 0 && level <= 23 && level != 1 && level != 2 && !IsAnimalLevel(level); }

engine::Coroutine LoadSceneRoutine(int sceneIndex) {
  engine::SceneManager::LoadScene(sceneIndex);
  // Sets the scale after the load call, so the new scene does not depend on the scale the last one
  // left.
  engine::Time::setTimeScale(1.0f);
  co_await engine::NextFrame();
}

}  // namespace

void GameManager::Start() {
  // A duplicate stops here, before it could load the profile again over the running session.
  if (isDuplicate()) return;
  engine::Analytics::Initialize();
  Variables::currentDeviceMemorySize = engine::Device::SystemMemorySizeMB();
  UserPrefs::Load();
  engine::Analytics::NewDesignEvent("GameLaunch:Splash");
  // Must follow Load(), which supplies isSound.
  if (!UserPrefs::isSound)
    if (SoundEventSink* sound = SoundManagerLink::Get()) sound->MuteMusic();
}

void GameManager::SetSoundState(SoundState state) {
  // Stored before PlaySound(), which gets no argument; the state is kept even when there is no
  // sound sink.
  currentSoundState = state;
  if (SoundEventSink* sound = SoundManagerLink::Get()) sound->PlaySound();
}

void GameManager::AddCoins(int coins) {
  UserPrefs::totalCoins = SaturatingAdd(UserPrefs::totalCoins, coins);
  UserPrefs::Save();
}

void GameManager::SubtractCoins(int coins) {
  UserPrefs::totalCoins = SaturatingSub(UserPrefs::totalCoins, coins);
  UserPrefs::Save();
}

void GameManager::UpdateCoins() { updateCoins.Raise(); }
void GameManager::InvokeUpdateCurrencyDelegate() { OnUpdateCurrency.Raise(); }

void GameManager::SetMissionType() {
  const int episode = UserPrefs::currentEpisode;
  const int level = UserPrefs::currentLevel;
  const GameMode mode = Variables::_gameMode;
  engine::Log::Info("SetMissionType : 1");
  if (mode == GameMode::OtherTarget) return;
  // Outside the tables there is no level to describe; keep the last level's values.
  if (!Constants::HasLevel(episode, level)) {
    engine::Log::Info("SetMissionType: no level " + std::to_string(level) + " in episode " + std::to_string(episode) +
                      "; level type and mission count unchanged");
    return;
  }
  // Episodes count from 1 and rows from 0: episode 3, level 8 reads row 2, column 8, which is 9.
  // The HasLevel() check above keeps both indices in range.
  const int count = Constants::totalFoodPerLevel[episode - 1][level];
  // These modes know only two types, so levels 1 and 2 count as HUMAN_KILLING here.
  if (mode == GameMode::MaxKill || mode == GameMode::MASSACRE) {
    Constants::currentLevelType = IsAnimalLevel(level) ? LevelType::ANIMAL_KILLING : LevelType::HUMAN_KILLING;
    Variables::currentMissionCount = count;
    return;
  }
  if (IsHumanLevel(level)) {
    Constants::currentLevelType = LevelType::HUMAN_KILLING;
    engine::Log::Info("SetMissionType : " + std::to_string(level));
  } else if (IsAnimalLevel(level)) {
    Constants::currentLevelType = LevelType::ANIMAL_KILLING;
    engine::Log::Info("SetMissionType : 7");
  } else {
    Constants::currentLevelType = LevelType::Other_Target;
    engine::Log::Info("SetMissionType : 2");
  }
  engine::Log::Info("totalFoodPerLevel is : " + std::to_string(count));
  Variables::currentMissionCount = count;
  engine::Log::Info("totalFoodPerLevel Variables.currentMissionCount is : " + std::to_string(count));
}

bool GameManager::RefuseLevelOutsideTables() {
  const int episode = UserPrefs::currentEpisode;
  const int level = UserPrefs::currentLevel;
  if (Constants::HasLevel(episode, level)) return false;
  engine::Log::Info("No level " + std::to_string(level) + " in episode " + std::to_string(episode) +
                    ": the level is not loaded, back to MainMenu");
  // Already in the menu scene, switching the menu is enough and no scene is loaded.
  if (engine::SceneManager::GetActiveScene().buildIndex == Constants::mainmenuSceneIndex) {
    if (UIManager* ui = UIManager::Instance.get()) ui->SwitchMenu("MainMenu", true);
  } else {
    Instance()->LoadMainMenu();
  }
  return true;
}

void GameManager::LoadLoadingScreen(int sceneIndex) {
  // The check covers only the play scene. The refusal itself may come back here through
  // LoadMainMenu() with the menu's index, which skips the check, so the two cannot call each other
  // endlessly.
  if (sceneIndex == kGamePlaySceneIndex && RefuseLevelOutsideTables()) return;
  if (UIManager* ui = UIManager::Instance.get()) ui->SwitchMenu("Loading", true);
  StartCoroutine(LoadSceneRoutine(sceneIndex));
}

void GameManager::LoadMainMenu() { LoadLoadingScreen(Constants::mainmenuSceneIndex); }

}  // namespace game
