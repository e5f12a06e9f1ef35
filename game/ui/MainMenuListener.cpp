/*
 * Routes main menu presses by object name, either to another menu, to a web page or straight into
 * a level. Menu switches go through UIManager and do nothing when there is none. The direct path
 * fills in the session itself, because it skips the mode, level and character screens that would
 * otherwise do so.
 */
#include "game/ui/MainMenuListener.h"

#include "engine/core/time.h"
#include "engine/services/device.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/ui/MenuCamera.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {
constexpr int kPlaySceneIndex = 2;
}

void MainMenuListener::Awake() { engine::Time::setTimeScale(1.0f); }

void MainMenuListener::OnEnable() { MountMenuCamera(cameraObj, cameraParent); }

void MainMenuListener::BtnOnClick(std::string_view name) {
  UIManager* ui = UIManager::Instance.get();
  if (name == "Play") {
    if (UserPrefs::isTutorialFinished) {
      if (ui) ui->SwitchMenu("ModeSelection", true);
      return;
    }
    PlayTutorialLevel();
  } else if (name == "PrivacyPolicy") {
    engine::Device::OpenURL(GameSettings::privacyPolicyUrl);
  } else if (name == "Shop") {
    OpenStore();
  } else if (name == "MoreGames") {
    engine::Device::OpenURL(GameSettings::developerPageUrl);
  } else if (name == "BackButton") {
    if (ui) ui->SpecialMenus("Exit");
  }
}

void MainMenuListener::OpenStore() {
  if (UIManager* ui = UIManager::Instance.get()) ui->SpecialMenus("Shop");
}

void MainMenuListener::PlayTutorialLevel() {
  // The chosen texture may still be locked, since picking a locked one also stores its index;
  // texture 0 is the fallback.
  if (!UserPrefs::IsPlayerUnlocked(UserPrefs::playerID)) UserPrefs::playerID = 0;
  // With any tutorialLevel other than -1, currentLevel keeps its present value.
  if (UserPrefs::tutorialLevel == -1) UserPrefs::currentLevel = 0;
  Variables::_gameMode = GameMode::CAREER;
  UserPrefs::currentEpisode = 1;
  UserPrefs::Save();
  GameManager* gm = GameManager::Instance();
  gm->SetMissionType();
  gm->LoadLoadingScreen(kPlaySceneIndex);
}

}  // namespace game
