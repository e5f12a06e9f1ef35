// The persistent menu framework: turns menu names into shown and hidden objects. Holds the
// persistent registries (full menus, sub-menus, special overlays) and the references to the
// registries of the loaded menu scene and play scene. Created in the start scene, survives every
// scene change; every screen is opened and closed through it. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "game/ui/AllMenus.h"

namespace game {

class MenuUIManager;
class GameplayUIManager;

class UIManager : public engine::Component {
 public:
  static constexpr std::string_view kResourceFolder = "uGUIMenus/";
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  static inline engine::Ref<UIManager> Instance;

  std::vector<AllMenus> allMenus;      // persistent full menus
  std::vector<AllMenus> subMenus;      // persistent sub-menus
  std::vector<AllMenus> specialMenus;  // overlays; their objects are set in the scene, never loaded
  engine::Ref<MenuUIManager> menuUIManager;
  engine::Ref<GameplayUIManager> gameplayUIManager;
  RenderMode canvasRenderMode = RenderMode::ScreenSpaceOverlay;

  void Awake() override;

  void SwitchMenu(std::string_view name, bool hideAll);
  void SubMenu(std::string_view name);
  void SpecialMenus(std::string_view name);
  void CloseSubMenu();
  void CloseSpecialMenu();
  void CloseMenu(std::string_view name);
  bool GetActiveMenu(std::string_view name) const;
  // The play scene's sub-menu object of that name, shown or not; nullptr when absent.
  engine::GameObject* GetActiveSubMenu(std::string_view name) const;

  // A new copy of "uGUIMenus/" + name under parent, named like the menu; nullptr when there is
  // no such resource.
  static engine::GameObject* LoadFromResources(std::string_view name, engine::Transform* parent);

  void MenuUIActivated(MenuUIManager* registry);
  void GameplayUIActivated(GameplayUIManager* registry);
  void SetCanvasRenderMode(RenderMode mode) { canvasRenderMode = mode; }

  // The names of every shown menu, by kind (the console's `print menus`).
  struct Shown {
    std::vector<std::string> menus, subMenus, specialMenus;
  };
  Shown ShownMenus() const;

 private:
  void HideAll();
  void HideAllSubMenus();
  void GetReference();
};

}  // namespace game
