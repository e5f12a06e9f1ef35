/*
 * Resolves menu names against the scene's own two lists. The Get methods may load an object, while
 * the hide, close and query methods work on what is already there.
 */
#include "game/ui/SceneMenuRegistry.h"

namespace game {

void SceneMenuRegistry::HideAll() { menus::HideLoaded(allMenus); }
void SceneMenuRegistry::HideAllSubMenus() { menus::HideLoaded(subMenus); }

engine::GameObject* SceneMenuRegistry::GetMenu(std::string_view name) {
  AllMenus* e = menus::Find(allMenus, name);
  // The registry's transform is passed as the parent, so a menu loaded here belongs to this scene
  // object.
  return e ? menus::GetOrLoad(*e, &transform()) : nullptr;
}

engine::GameObject* SceneMenuRegistry::GetSubMenu(std::string_view name) {
  AllMenus* e = menus::Find(subMenus, name);
  return e ? menus::GetOrLoad(*e, &transform()) : nullptr;
}

bool SceneMenuRegistry::GetActiveMenu(std::string_view name) const { return menus::IsShown(allMenus, name); }

bool SceneMenuRegistry::CloseMenu(std::string_view name) {
  AllMenus* e = menus::Find(allMenus, name);
  if (!e) return false;
  if (engine::GameObject* m = e->menu.get()) m->SetActive(false);
  // True means that the name is registered, even if its object was never loaded;
  // UIManager::CloseMenu stops its search on it.
  return true;
}

}  // namespace game
