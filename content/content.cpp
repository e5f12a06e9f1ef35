/*
 * Fills the engine's registries in one pass at start-up: the settings, three scenes under build
 * indices 0 to 2, the prefabs, the layers and finally the console topics. The scene builders are
 * passed as functions and not called here, so this step lists the scenes without building them.
 */
#include "content/content.h"

#include <string>

#include "content/animators/animators.h"
#include "content/collision_layers.h"
#include "content/hud/hunt_content.h"
#include "content/levels/coast_level.h"
#include "content/menus/ads_menus.h"
#include "content/menus/menus.h"
#include "content/menus/play_menus.h"
#include "content/prefabs/broken_boat.h"
#include "content/prefabs/prefabs.h"
#include "content/scenes/scenes.h"
#include "content/settings.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/core/ConsoleTopics.h"
#include "game/hunting/HuntConsoleTopics.h"
#include "game/services/AdsConsoleTopics.h"
#include "game/missions/LevelConsoleTopics.h"
#include "game/services/CPConsoleTopics.h"
#include "game/ui/MenuConsoleTopics.h"

namespace content {

void RegisterAll() {
  std::string error;
  // A failure here is logged and start-up goes on, so the scenes and prefabs are still registered.
  if (!ApplySettings(DefaultSettingsJson(), &error)) engine::Log::Error("built-in " + error);

  // The start scene has to keep index 0, since that is the one the app loads first.
  engine::SceneManager::Register(0, kStartSceneName, BuildStartScene);
  engine::SceneManager::Register(1, kMenuSceneName, BuildMenuScene);
  engine::SceneManager::Register(2, kPlaySceneName, BuildGamePlayScene);
  RegisterMenuPrefabs();
  RegisterAdsMenus();
  RegisterAnimators();
  RegisterPlayMenus();
  RegisterPlayPrefabs();
  RegisterBrokenBoat();
  level::DefineLayers();
  DefineCollisionLayers();
  hud::RegisterHuntPrefabs();

  game::RegisterCoreConsoleTopics();
  game::RegisterMenuConsoleTopics();
  game::RegisterLevelConsoleTopics();
  game::RegisterHuntConsoleTopics();
  game::RegisterCPConsoleTopics();
  game::RegisterAdsConsoleTopics();
}

}  // namespace content
