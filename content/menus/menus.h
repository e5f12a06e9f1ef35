// The menu prefabs under "uGUIMenus/" and the shared sprite list "Referrer". Each file builds
// one menu tree and binds its buttons, as a scene editor would.
#pragma once

#include <string>

namespace content {

inline std::string MenuPath(const std::string& name) { return "uGUIMenus/" + name; }

void RegisterMainMenu();
void RegisterModeSelection();
void RegisterLevels();
void RegisterPlayerSelectionMenu();
void RegisterMassacreModePopup();
void RegisterPersistentMenus();  // "Loading", "Shop", "Exit", "NotificationPopUp"
void RegisterReferrer();
void RegisterResultScreens();  // "LevelComplete", "LevelFail" and their kill-race forms
void RegisterLevelPopUps();    // "PauseMenu", "OutOfCoins", "AttackBuyMenu"

inline void RegisterMenuPrefabs() {
  RegisterMainMenu();
  RegisterModeSelection();
  RegisterLevels();
  RegisterPlayerSelectionMenu();
  RegisterMassacreModePopup();
  RegisterPersistentMenus();
  RegisterReferrer();
  RegisterResultScreens();
  RegisterLevelPopUps();
}

}  // namespace content
