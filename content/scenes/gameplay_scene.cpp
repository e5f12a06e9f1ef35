// Build index 2, "GamePlayScene": for now only its menu registry; the level arrives later.
#include "content/scenes/scenes.h"
#include "content/ui_kit.h"
#include "game/ui/GameplayUIManager.h"

namespace content {

void BuildGamePlayScene() {
  ui::GameObject* canvas = ui::Stretched("GameplayCanvas", nullptr);
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<game::GameplayUIManager>();
}

}  // namespace content
