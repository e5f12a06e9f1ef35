/*
 * Brings up menus through the UIManager instance and leaves the screen alone when there is none;
 * the store event is sent either way.
 */
#include "game/core/MenuManager.h"

#include "engine/services/analytics.h"
#include "game/ui/UIManager.h"

namespace game {

void MenuManager::Start() {
  if (UIManager* ui = UIManager::Instance.get()) ui->SwitchMenu("MainMenu", true);
}

void MenuManager::OpenStore() {
  if (UIManager* ui = UIManager::Instance.get()) ui->SpecialMenus("Shop");
  engine::Analytics::NewDesignEvent("Store:Open");
}

}  // namespace game
