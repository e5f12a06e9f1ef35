/*
 * Passes the chosen texture to the model through UserPrefs::playerID, which is why the profile is
 * loaded before the first setPlayerOnScreen.
 */
#include "game/ui/PlayerChoiceHandler.h"

#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"

namespace game {

void PlayerChoiceHandler::Start() {
  UserPrefs::Load();
  // With no tagged object, a handler assigned in the scene is kept; otherwise the search result
  // replaces it.
  if (engine::GameObject* model = engine::GameObject::FindWithTag("Player"))
    textureHandler = engine::Ref<PlayerTextureHandler>(model->GetComponentInChildren<PlayerTextureHandler>());
  setPlayerOnScreen();
}

void PlayerChoiceHandler::onBtnClick(int playerNum) {
  GameManager::Instance()->SetSoundState(SoundState::BUTTONCLICKSOUND);
  UserPrefs::playerID = playerNum;
  setPlayerOnScreen();
}

void PlayerChoiceHandler::setPlayerOnScreen() {
  if (textureHandler) textureHandler->setTexture();
}

}  // namespace game
