#include "game/ui/NoMoreAds.h"

#include "engine/core/time.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void NoMoreAds::Close() {
  UIManager* ui = UIManager::Instance.get();
  // The store keeps the pace it was opened with and gives normal time back as it closes: over the
  // HUD the level would otherwise play on behind it. The attack shop's near stop ends here.
  if (!ui || !menus::IsShown(ui->specialMenus, "Shop")) engine::Time::setTimeScale(1.0f);
  GameManager::Instance()->SetSoundState(SoundState::BUTTONCLICKSOUND);
  if (ui) ui->CloseSubMenu();
}

}  // namespace game
