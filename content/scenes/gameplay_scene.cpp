// Build index 2, "GamePlayScene": the play scene's menu registry, then the coastal level.
// Levels differ only by the data the level references read (start point, area index, mode).
#include "content/levels/coast_level.h"
#include "content/menus/level_end.h"
#include "content/scenes/scenes.h"
#include "content/ui_kit.h"
#include "game/core/GameManager.h"
#include "game/ui/GameplayUIManager.h"

namespace content {

namespace {

void BuildMenuRegistry() {
  ui::GameObject* canvas = ui::Stretched("GameplayCanvas", nullptr);
  canvas->AddComponent<engine::Canvas>();
  auto* registry = canvas->AddComponent<game::GameplayUIManager>();
  registry->allMenus = {{"HUD", {}}};
  registry->subMenus = {{"Storyline", {}}};
  AddLevelEndMenus(*registry);
}

}  // namespace

void BuildGamePlayScene() {
  // Reached without LoadLoadingScreen (the in-level restart): still no level outside the tables.
  if (game::GameManager::RefuseLevelOutsideTables()) return;
  BuildMenuRegistry();
  level::BuildCoastLevel();
}

}  // namespace content
