// Build index 0: the persistent managers (game manager, sound manager, menu framework with its
// overlays, sub-menu manager, the promotion feed) and the scene switch that moves on to the menu
// scene at once.
#include "content/menus/cross_promotion.h"
#include "content/menus/menus.h"
#include "content/scenes/scenes.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "game/core/GameManager.h"
#include "game/core/SceneSwitch_Fernhollow.h"
#include "game/core/SubMenuManager.h"
#include "game/core/SwitchScene.h"
#include "game/services/CPHandler.h"
#include "game/ui/UIManager.h"

namespace content {

namespace {

constexpr int kOverlaySortingOrder = 100;  // persistent menus draw over every scene's canvas

engine::GameObject* BuildUIManager() {
  using namespace ui;
  GameObject* root = Stretched("UIManager", nullptr);
  root->AddComponent<engine::Canvas>()->sortingOrder = kOverlaySortingOrder;
  auto* manager = root->AddComponent<game::UIManager>();
  manager->allMenus = {{"Loading", {}}};
  for (const char* name : {"Shop", "Exit", "NotificationPopUp"}) {
    GameObject* overlay = engine::Instantiate(engine::Resources::Load(MenuPath(name)), &root->transform());
    manager->specialMenus.push_back({name, overlay});
  }
  return root;
}

// The feed handler lives on its own persistent object; its interstitial panel draws on the
// overlay above every scene.
void BuildCrossPromotion(engine::GameObject* overlay) {
  engine::GameObject* go = engine::GameObject::Create("CPHandler");
  go->DontDestroyOnLoad();
  auto* handler = go->AddComponent<game::CPHandler>();
  handler->interstitialCP = engine::Ref<engine::GameObject>(BuildInterstitialPromotion(overlay));
}

}  // namespace

void BuildStartScene() {
  engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
  BuildCrossPromotion(BuildUIManager());
  engine::GameObject::Create("SubMenuManager")->AddComponent<game::SubMenuManager>();
  engine::GameObject* sceneSwitch = engine::GameObject::Create("SceneSwitch");
  sceneSwitch->AddComponent<game::SceneSwitch_Fernhollow>();
  sceneSwitch->AddComponent<game::SwitchScene>();
  // After the scene switch, whose waking loads the profile the sound settings come from.
  BuildSoundManager();
}

}  // namespace content
