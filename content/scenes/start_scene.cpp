// Build index 0: the persistent managers (game manager, sound manager, menu framework with its
// overlays, the ad manager and its house-ad panel, sub-menu manager, the promotion feed), and
// either the intro movie, which loads the menu scene behind it, or the scene switch that moves
// on to the menu scene at once.
#include "content/menus/ads_menus.h"
#include "content/menus/cross_promotion.h"
#include "content/menus/menus.h"
#include "content/scenes/scenes.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/core/SceneSwitch_Fernhollow.h"
#include "game/core/SubMenuManager.h"
#include "game/core/SwitchScene.h"
#include "game/fx/ImageFader.h"
#include "game/fx/PlayMovie.h"
#include "game/services/CPHandler.h"
#include "game/services/AdmobManager.h"
#include "game/services/AdsCaller.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/RewardedAdsController.h"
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
  // With the overlays, so that it lies over the store that asked for the video.
  manager->subMenus = {{"NoMoreAds", {}}};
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

// The intro movie with the still splash it leaves behind until the menu scene takes over.
void BuildIntroMovie() {
  using namespace ui;
  GameObject* canvas = Stretched("IntroCanvas", nullptr);
  canvas->AddComponent<engine::Canvas>()->sortingOrder = kOverlaySortingOrder + 1;
  GameObject* splash = Stretched("FakeSplash", canvas);
  AddImage(splash, colors::kSea);
  Label("Title", splash, "Crocodile Coast", {0, 40}, {900, 120}, 72, colors::kSand);
  splash->AddComponent<game::ImageFader>();
  splash->SetActive(false);
  auto* movie = GameObject::Create("IntroMovie")->AddComponent<game::PlayMovie>();
  movie->FakeSplash = splash;
}

// The ad manager, the reward dispatcher, the facade screens call and the app-open ads.
void BuildAdsManager() {
  engine::GameObject* ads = engine::GameObject::Create("AdsManager");
  ads->AddComponent<game::AdmobManager>();
  ads->AddComponent<game::RewardedAdsController>();
  ads->AddComponent<game::AdsCaller>();
  ads->AddComponent<game::AppOpenAdManager>();
}

}  // namespace

void BuildStartScene() {
  engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
  BuildCrossPromotion(BuildUIManager());
  BuildAdsManager();
  BuildHouseAdOverlay();
  engine::GameObject::Create("SubMenuManager")->AddComponent<game::SubMenuManager>();
  engine::GameObject* sceneSwitch = engine::GameObject::Create("SceneSwitch");
  sceneSwitch->AddComponent<game::SceneSwitch_Fernhollow>();
  // The movie loads the menu scene itself; without it the scene switch moves on at once.
  if (game::GameSettings::playIntroMovie)
    BuildIntroMovie();
  else
    sceneSwitch->AddComponent<game::SwitchScene>();
  // After the scene switch, whose waking loads the profile the sound settings come from.
  BuildSoundManager();
}

}  // namespace content
