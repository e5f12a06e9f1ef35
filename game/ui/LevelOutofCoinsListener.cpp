/*
 * Dismisses the pop-up: destroys the tagged object if there is one, frees assets no longer used,
 * plays the click and closes the sub-menu.
 */
#include "game/ui/LevelOutofCoinsListener.h"

#include "engine/core/resources.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void LevelOutofCoinsListener::OnCancelBtnClick() {
  if (engine::GameObject* popup = engine::GameObject::FindWithTag("LevelOutOfCoins")) engine::Destroy(popup);
  engine::Resources::UnloadUnusedAssets();
  GameManager::Instance()->SetSoundState(SoundState::BUTTONCLICKSOUND);
  if (UIManager* ui = UIManager::Instance.get()) ui->CloseSubMenu();
}

}  // namespace game
