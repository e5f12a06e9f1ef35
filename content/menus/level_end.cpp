/*
 * Equips the play scene for the end of a level: components on the manager object, then menu names
 * in the registry. The pause component must be there before BindHudPauseButtons runs, since that
 * call finds the manager by name and fills in its fields.
 */
#include "content/menus/level_end.h"

#include "game/ui/GameOverManager.h"
#include "game/ui/GameplayUIManager.h"
#include "game/ui/PauseResume.h"
#include "game/ui/StarsLogic.h"

namespace content {

void AddLevelEndComponents(engine::GameObject& manager) {
  manager.AddComponent<game::GameOverManager>();
  manager.AddComponent<game::StarsLogic>();
  manager.AddComponent<game::PauseResume>();
}

void AddLevelEndMenus(game::GameplayUIManager& registry) {
  for (const char* name : {"LevelComplete", "LevelCompleteQuestMode", "LevelFail", "LevelFailQuestMode"})
    registry.allMenus.push_back({name, {}});
  for (const char* name : {"PauseMenu", "OutOfCoins", "AttackBuyMenu", "LevelSkip", "LevelOutOfFuel"})
    registry.subMenus.push_back({name, {}});
}

void BindHudPauseButtons(const HudPauseButtons& buttons) {
  engine::GameObject* manager = engine::GameObject::Find("Manager");
  game::PauseResume* pause = game::PauseResume::On(manager);
  // With no pause component the buttons just stay unbound.
  if (!pause) return;
  pause->btn_run = buttons.run;
  pause->btn_pause = buttons.pause;
  pause->btn_Camera = buttons.camera;
}

}  // namespace content
