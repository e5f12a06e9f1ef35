#include "content/content.h"

#include <string>

#include "content/menus/menus.h"
#include "content/scenes/scenes.h"
#include "content/settings.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/core/ConsoleTopics.h"
#include "game/ui/MenuConsoleTopics.h"

namespace content {

void RegisterAll() {
  std::string error;
  if (!ApplySettings(DefaultSettingsJson(), &error)) engine::Log::Error("built-in " + error);

  engine::SceneManager::Register(0, kStartSceneName, BuildStartScene);
  engine::SceneManager::Register(1, kMenuSceneName, BuildMenuScene);
  engine::SceneManager::Register(2, kPlaySceneName, BuildGamePlayScene);
  RegisterMenuPrefabs();

  game::RegisterCoreConsoleTopics();
  game::RegisterMenuConsoleTopics();
}

}  // namespace content
