/*
 * Hides the menus and sub-menus first, then registers with UIManager, which so receives a registry
 * already hidden.
 */
#include "game/ui/MenuUIManager.h"

#include "game/ui/UIManager.h"

namespace game {

void MenuUIManager::Awake() {
  HideAll();
  HideAllSubMenus();
  if (UIManager* ui = UIManager::Instance.get()) ui->MenuUIActivated(this);
}

bool MenuUIManager::GetActiveSubMenu(std::string_view name) const { return menus::IsShown(subMenus, name); }

}  // namespace game
