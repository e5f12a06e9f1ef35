// "MainMenu": the top bar (coins, sound, music, settings, store), title, Play, store, web pages,
// exit, the promotion tile and the version label.
#include "content/menus/cross_promotion.h"
#include "content/menus/menus.h"
#include "content/menus/top_bar.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "game/core/MenuManager.h"
#include "game/core/VersionShower.h"
#include "game/ui/MainMenuListener.h"

namespace content {

namespace {

engine::GameObject* BuildMainMenu() {
  using namespace ui;
  GameObject* root = MenuRoot("MainMenu", Color::Clear());
  auto* listener = root->AddComponent<game::MainMenuListener>();
  listener->cameraObj = GameObject::Find("MenuCameraPivot");
  listener->cameraParent = GameObject::Find("MainMenuCameraMount");

  TopBar bar = AddTopBar(root, "");
  engine::Ref<game::MenuManager> menuManager(GameObject::FindObjectOfType<game::MenuManager>());
  MakeButton("btn_CoinStore", bar.bar, "+ COINS", {kTopBarEndX + 5, 0}, {130, 60})->onClick.Add([menuManager] {
    if (menuManager) menuManager->OpenStore();
  });
  // The title on its sign, between the top bar and Play: a shadow under the lettering makes it
  // stand off the wood.
  AddImage(Node("TitleSign", root, {0, 178}, {680, 170}), Color::White(), "title_sign")->raycastTarget = false;
  Label("TitleShadow", root, "CROCODILE COAST", {3, 175}, {760, 100}, 62, Color::Hex(0x3e2310))->bold = true;
  Label("Title", root, "CROCODILE COAST", {0, 178}, {760, 100}, 62, Color::Hex(0xfff3c4))->bold = true;
  engine::Ref<game::MainMenuListener> self(listener);
  struct Entry {
    const char* name;
    const char* caption;
    Vector2 position;
    Vector2 size;
  };
  const Entry buttons[] = {
      {"Play", "PLAY", {0, 40}, {360, 100}},
      {"Shop", "SHOP", {0, -80}, {320, 72}},
      {"MoreGames", "MORE GAMES", {-420, -290}, {300, 64}},
      {"PrivacyPolicy", "PRIVACY POLICY", {420, -290}, {300, 64}},
      {"BackButton", "EXIT", {-540, 312}, {160, 60}},
  };
  for (const Entry& e : buttons) {
    std::string name = e.name;
    MakeButton(name, root, e.caption, e.position, e.size)->onClick.Add([self, name] {
      if (self) self->BtnOnClick(name);
    });
  }
  AddPromotionTile(root, {500, 40});
  Label("VersionLabel", root, "", {480, -330}, {300, 40}, 20)->gameObject().AddComponent<game::VersionShower>();
  RaiseSettingsPopUp(bar);
  return root;
}

}  // namespace

void RegisterMainMenu() { engine::Resources::Register(MenuPath("MainMenu"), BuildMainMenu); }

}  // namespace content
