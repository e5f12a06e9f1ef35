/*
 * Turns a press on a mode button into the session's mode and episode, then shows the level screen.
 * The lock images are hidden each time the screen is enabled, before an interstitial is requested.
 * Mode and episode are stored as separate values and must agree: career with 1, massacre with 2,
 * kill race with 3.
 */
#include "game/ui/ModeSelectionListener.h"

#include "engine/core/time.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

void Hide(const engine::Ref<engine::GameObject>& go) {
  if (go) go->SetActive(false);
}

void Switch(std::string_view name) {
  if (UIManager* ui = UIManager::Instance.get()) ui->SwitchMenu(name, true);
}

}  // namespace

void ModeSelectionListener::Awake() {
  Instance = engine::Ref<ModeSelectionListener>(this);
  engine::Time::setTimeScale(1.0f);
}

void ModeSelectionListener::OnEnable() {
  // Both extra modes are open in this game; the status check stays for the lock rules.
  Hide(massacreModeLockImage);
  Hide(KillModeLockImage);
  CheckModeStatus();
  if (AdRequests* ads = AdsLink::Get()) ads->ShowInterstitialAd();
}

void ModeSelectionListener::CheckModeStatus() {
  // Entry 0 belongs to the career episode and entry 1 to massacre, so each mode opens by progress
  // in the one before it. The test is strict: a value of 5 is not enough, 6 is.
  if (UserPrefs::unlockLevelsArrays[0] > 5 || UserPrefs::isMassacreModeUnlock) Hide(massacreModeLockImage);
  if (UserPrefs::unlockLevelsArrays[1] > 5 || UserPrefs::isMaxKillModeUnlock) Hide(KillModeLockImage);
}

void ModeSelectionListener::BtnOnClick(std::string_view name) {
  if (name == "btn_PlayMM") {
    UserPrefs::currentEpisode = 1;
    Variables::_gameMode = GameMode::CAREER;
    Switch("Levels");
  } else if (name == "Massacre Mode") {
    Variables::_gameMode = GameMode::MASSACRE;
    UnlockMassacreMode();
  } else if (name == "Kill Max") {
    Variables::_gameMode = GameMode::MaxKill;
    UserPrefs::currentEpisode = 3;
    Switch("Levels");
    UserPrefs::Save();
  } else if (name == "BackButton") {
    Switch("MainMenu");
  }
}

void ModeSelectionListener::UnlockMassacreMode() {
  // Set before the switch, because the level screen shows the grid of the current episode.
  UserPrefs::currentEpisode = 2;
  Switch("Levels");
  UserPrefs::isMegaKillModeAvailable = true;
  UserPrefs::isMassacreModeUnlock = true;
  UserPrefs::Save();
}

}  // namespace game
