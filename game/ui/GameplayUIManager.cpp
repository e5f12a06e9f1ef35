/*
 * Makes the play scene's menus known to the UI manager and looks up sub-menus without loading
 * them.
 */
#include "game/ui/GameplayUIManager.h"

#include "game/ui/UIManager.h"

namespace game {

void GameplayUIManager::Awake() {
  if (UIManager* ui = UIManager::Instance.get()) ui->GameplayUIActivated(this);
}

engine::GameObject* GameplayUIManager::GetActiveSubMenu(std::string_view name) const {
  const AllMenus* e = menus::Find(subMenus, name);
  return e ? e->menu.get() : nullptr;
}

}  // namespace game
