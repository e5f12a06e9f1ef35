// Build index 1, "Plugins": the menu registry with every screen, the menu manager, the coast
// behind the menus with the menu camera and its two mount points, and the crocodile model the
// character screen dresses.
#include "content/animators/animators.h"
#include "content/scenes/menu_background.h"
#include "content/models/models.h"
#include "content/scenes/scenes.h"
#include "content/ui_kit.h"
#include "engine/animation/animator.h"
#include "engine/animation/pose_animator.h"
#include "game/core/MenuManager.h"
#include "game/ui/MenuUIManager.h"
#include "game/ui/PlayerChoiceHandler.h"
#include "game/ui/PlayerTextureHandler.h"

namespace content {

namespace {

void BuildMenuRegistry() {
  using namespace ui;
  GameObject* canvas = Stretched("MenuCanvas", nullptr);
  canvas->AddComponent<engine::Canvas>();
  auto* registry = canvas->AddComponent<game::MenuUIManager>();
  for (const char* name : {"MainMenu", "ModeSelection", "Levels", "PlayerSelectionMenu"})
    registry->allMenus.push_back({name, {}});
  registry->subMenus = {{"MassacreModePopup", {}}};
}

void BuildMenuModel() {
  engine::GameObject* holder = engine::GameObject::Create("MenuCrocodile");
  holder->AddComponent<game::PlayerChoiceHandler>();
  engine::GameObject* model = engine::GameObject::Create("CrocodileModel");
  model->transform().SetParent(&holder->transform(), false);
  model->setTag("Player");
  auto* texture = model->AddComponent<game::PlayerTextureHandler>();
  texture->material = {"Croc_Swamp", "Croc_Sand", "Croc_Night", "Croc_Albino", "Croc_Gold", "Croc_Lava", "Croc_Reef"};
  texture->skinnedMesh = models::AddCrocodile(model);
  model->AddComponent<engine::Animator>()->SetController(kMenuCrocodileController);
  model->AddComponent<engine::PoseAnimator>()->SetPoses(engine::PoseSet::Find(kCrocodilePoses));
}

}  // namespace

void BuildMenuScene() {
  BuildMenuModel();
  BuildMenuBackground();  // the coast behind the menus, the camera and its mounts
  BuildMenuRegistry();
  engine::GameObject::Create("MenuManager")->AddComponent<game::MenuManager>();
}

}  // namespace content
