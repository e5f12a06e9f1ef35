// The play scene's own menus: the in-game HUD ("HUD"), the mission briefing sub-menu
// ("Storyline") and the mission pop-up it brings up ("uGUIMenus/MissionObjectivePopUp").
#pragma once

namespace content {

void RegisterHUD();
void RegisterStoryline();  // "Storyline" and "MissionObjectivePopUp"

inline void RegisterPlayMenus() {
  RegisterHUD();
  RegisterStoryline();
}

}  // namespace content
