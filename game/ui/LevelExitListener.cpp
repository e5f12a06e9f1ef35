/*
 * Pauses the game when the menu appears and carries out the pressed button. Every button object
 * has this component, so showing the menu runs OnEnable once per button, and its steps must bear
 * being repeated. BtnOnClick first restores time and sound, then chooses a branch by its own
 * object's name.
 */
#include "game/ui/LevelExitListener.h"

#include "engine/core/time.h"
#include "game/core/GameManager.h"
#include "game/core/Variables.h"
#include "game/hunting/EventHandler.h"
#include "game/ui/LevelResultSteps.h"
#include "game/ui/PauseResume.h"
#include "game/ui/ResultAudio.h"
#include "game/ui/UIManager.h"

namespace game {

void LevelExitListener::OnEnable() {
  engine::Time::setTimeScale(0.0f);
  manager = engine::GameObject::Find("Manager");
  Variables::isPaused = true;
  // Without a manager or its pause component the HUD step is skipped, but time still stops and the
  // sound is still silenced.
  if (PauseResume* pause = PauseResume::On(manager)) pause->pauseGame();
  result_audio::Silence();
}

void LevelExitListener::BtnOnClick() {
  engine::Time::setTimeScale(1.0f);
  result_audio::Restore();
  // The names are compared exactly, so renaming a button object in the scene disconnects its
  // action.
  const std::string& n = gameObject().name();
  if (n == "btn_Resume" || n == "btn_Cancel") {
    Variables::isPaused = false;
    result_steps::ResumeHud(manager);
    if (UIManager* ui = UIManager::Instance.get()) ui->CloseSubMenu();
  } else if (n == "btn_Restart") {
    // The new level must not start paused: the hub's stamina rule reads the flag.
    Variables::isPaused = false;
    GameManager* gm = GameManager::Instance();
    gm->SetSoundState(SoundState::BUTTONCLICKSOUND);
    gm->SetMissionType();
    result_steps::Load(result_steps::kPlayScene);
  } else if (n == "btn_Home") {
    Variables::isPaused = false;
    result_steps::ResumeHud(manager);
    if (EventHandler* hub = EventHandler::Instance.get()) hub->StopEverything();
    result_steps::Load(result_steps::kMenuScene);
  }
}

}  // namespace game
