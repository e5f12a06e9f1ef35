/*
 * Ends a level once and brings up its result. LevelComplete and LevelFail share the toggle flag,
 * so only the first of them acts: it schedules a result call by name, slows time and switches the
 * player off. The scheduled call then picks the screen for the game mode and sets time back to
 * normal.
 */
#include "game/ui/GameOverManager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/player/PlayerCollisionController.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

void StopHealthSound() {
  if (SoundEventSink* sound = SoundManagerLink::Get()) sound->stopHealthSound();
}

void ShowResult(const char* name) {
  if (UIManager* ui = UIManager::Instance.get()) ui->SwitchMenu(name, true);
  // Done even without a UI manager, otherwise the slowed time from the end of play would stay.
  engine::Time::setTimeScale(1.0f);
}

template <class T>
void Disable(engine::GameObject& go) {
  if (T* c = go.GetComponent<T>()) c->setEnabled(false);
}

}  // namespace

void GameOverManager::Awake() {
  // Invoke finds its target by these strings, so they must match the names used in LevelComplete
  // and LevelFail.
  RegisterMessage("SetIsLevelCompletion", [this] { SetIsLevelCompletion(); });
  RegisterMessage("SetIsLevelFailed", [this] { SetIsLevelFailed(); });
}

void GameOverManager::Start() {
  player = engine::GameObject::FindWithTag("Player");
  if (player) anim = player->GetComponentInChildren<engine::Animator>(true);
}

void GameOverManager::LevelComplete() {
  if (toggle) return;
  // The delay counts game time, which is slowed to 0.5 below, so its 2 seconds last about 4 real
  // ones.
  Invoke("SetIsLevelCompletion", kResultDelay);
  StopHealthSound();
  toggle = true;
  if (engine::Animator* a = anim.get()) {
    // Animator flags keep their value until set again, and StopPlayer is about to disable the
    // controllers, so the movement flags are cleared here.
    a->SetBool(Run, false);
    a->SetBool(Swim, false);
    a->SetBool(Walk, false);
  }
  engine::Time::setTimeScale(kEndOfPlayTimeScale);
  StopPlayer();
  // An episode and level pair that does not exist still ends as a win, but pays nothing and leaves
  // a log line.
  if (Constants::HasLevel(UserPrefs::currentEpisode, UserPrefs::currentLevel)) {
    GameManager::Instance()->AddCoins(Constants::CHALLENGE_REWARD);
  } else {
    engine::Log::Info("LevelComplete: no level " + std::to_string(UserPrefs::currentLevel) + " in episode " +
                      std::to_string(UserPrefs::currentEpisode) + ", no coins paid");
  }
}

void GameOverManager::LevelFail() {
  if (toggle) return;
  StopHealthSound();
  Invoke("SetIsLevelFailed", kResultDelay);
  toggle = true;
  // The kill race leaves the death flag unset; the other modes set it when an animator was found.
  if (engine::Animator* a = anim.get(); a && Variables::_gameMode != GameMode::MaxKill) a->SetBool(Death1, true);
  engine::Time::setTimeScale(kEndOfPlayTimeScale);
  StopPlayer();
}

void GameOverManager::SetIsLevelCompletion() {
  ShowResult(Variables::_gameMode == GameMode::MaxKill ? "LevelCompleteQuestMode" : "LevelComplete");
}

void GameOverManager::SetIsLevelFailed() {
  ShowResult(Variables::_gameMode == GameMode::MaxKill ? "LevelFailQuestMode" : "LevelFail");
}

void GameOverManager::StopPlayer() {
  engine::GameObject* p = player.get();
  if (!p) return;
  Disable<PlayerController>(*p);
  Disable<PlayerCollisionController>(*p);
  if (engine::Transform* fountain = p->transform().Find("Water Fountain Mod")) fountain->gameObject().SetActive(false);
}

}  // namespace game
