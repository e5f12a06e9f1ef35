// What the two scene menu registries (MenuUIManager, GameplayUIManager) share: the scene's
// full menus and sub-menus, loaded under the registry's own object on first use.
// Lives and dies with its scene; UIManager reaches it through a reference that reads absent then.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "game/ui/AllMenus.h"

namespace game {

class SceneMenuRegistry : public engine::Component {
 public:
  std::vector<AllMenus> allMenus;
  std::vector<AllMenus> subMenus;

  void HideAll();
  void HideAllSubMenus();
  // The entry's object, loaded on first use; nullptr when the name is not registered here.
  engine::GameObject* GetMenu(std::string_view name);
  engine::GameObject* GetSubMenu(std::string_view name);
  bool GetActiveMenu(std::string_view name) const;
  // Hides the entry's object; false when the name is not registered here.
  bool CloseMenu(std::string_view name);
};

}  // namespace game
