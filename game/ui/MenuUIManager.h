// The menu registry of the menu scene "Plugins". When created it hides its menus and registers
// itself with UIManager; it is destroyed with its scene.
#pragma once

#include <string_view>

#include "game/ui/SceneMenuRegistry.h"

namespace game {

class MenuUIManager : public SceneMenuRegistry {
 public:
  void Awake() override;
  // A loaded sub-menu of that name is shown.
  bool GetActiveSubMenu(std::string_view name) const;
};

}  // namespace game
