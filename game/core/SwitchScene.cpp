/*
 * On Start, hands GameManager the main-menu scene index to load.
 */
#include "game/core/SwitchScene.h"

#include "game/core/Constants.h"
#include "game/core/GameManager.h"

namespace game {

void SwitchScene::Start() { GameManager::Instance()->LoadLoadingScreen(Constants::mainmenuSceneIndex); }

}  // namespace game
