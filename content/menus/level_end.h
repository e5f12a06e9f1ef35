// What the play scene holds for the end of a level and the pop-ups over it: the result screens,
// the pause menu, the out-of-coins pop-up and the attack shop as menus of its registry, and the
// level-end controller, level timer and pause component on its manager object. The play scene's
// builder calls the two Add functions, the HUD's builder BindHudPauseButtons; the prefabs are
// registered with the other menus (menus.h).
#pragma once

#include "engine/core/engine.h"

namespace game {
class GameplayUIManager;
}

namespace content {

// GameOverManager, StarsLogic and PauseResume on the manager object (named and tagged "Manager").
void AddLevelEndComponents(engine::GameObject& manager);
// "LevelComplete", "LevelCompleteQuestMode", "LevelFail", "LevelFailQuestMode" as screens;
// "PauseMenu", "OutOfCoins", "AttackBuyMenu" as sub-menus.
void AddLevelEndMenus(game::GameplayUIManager& registry);

// The HUD buttons that the pause menu blocks, each with a canvas group, handed to the pause
// component of the scene's "Manager" (the HUD is built after the scene, when it is first shown).
struct HudPauseButtons {
  engine::GameObject* run = nullptr;
  engine::GameObject* pause = nullptr;
  engine::GameObject* camera = nullptr;
};
void BindHudPauseButtons(const HudPauseButtons& buttons);

}  // namespace content
