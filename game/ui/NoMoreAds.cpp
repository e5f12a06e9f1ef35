/*
 * Undoes what an open pop-up may have changed: time returns to normal before the sub-menus close.
 */
#include "game/ui/NoMoreAds.h"

#include "engine/core/time.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void NoMoreAds::Close() {
  engine::Time::setTimeScale(1.0f);
  GameManager::Instance()->SetSoundState(SoundState::BUTTONCLICKSOUND);
  if (UIManager* ui = UIManager::Instance.get()) ui->CloseSubMenu();
}

}  // namespace game
