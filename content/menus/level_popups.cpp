// The sub-menus over a running level: "PauseMenu" (resume, restart, home, cancel, and the two
// offers), "OutOfCoins", the attack shop "AttackBuyMenu", and the offers whose buttons act by
// name: "LevelSkip" (skip for 500 coins) and "LevelOutOfFuel" (a snack for 25, 50 or 75 coins).
#include "content/menus/menus.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "game/ui/BuyAttack.h"
#include "game/ui/LevelExitListener.h"
#include "game/ui/LevelOutofCoinsListener.h"
#include "game/ui/OnClickHandlerScript.h"
#include "game/ui/PauseResume.h"
#include "game/ui/UIManager.h"

namespace content {

namespace {

// Makes a pause-menu button with a LevelExitListener on the button's own object. BtnOnClick takes
// no argument, so the click passes on neither name nor caption; each button needs its own
// listener.
void PauseButton(ui::GameObject* panel, const char* name, const char* caption, ui::Vector2 position,
                 ui::Vector2 size = {320, 80}) {
  engine::Button* button = ui::MakeButton(name, panel, caption, position, size);
  engine::Ref<game::LevelExitListener> self(button->gameObject().AddComponent<game::LevelExitListener>());
  button->onClick.Add([self] {
    if (self) self->BtnOnClick();
  });
}

// The game plays on behind an offer, so closing it, or the out-of-coins notice it may bring up,
// never leaves the level stopped with no menu.
void OfferOpener(ui::GameObject* panel, const char* name, const char* caption, ui::Vector2 at, const char* offer) {
  // The handler owns a copy of the menu's name, so it does not depend on how long the caller's
  // pointer stays valid.
  std::string menu = offer;
  ui::MakeButton(name, panel, caption, at, {270, 60})->onClick.Add([menu] {
    // Both the pause component and the UI manager are looked up at click time, not when the menu
    // is built. The game resumes before the offer opens, and the two steps are independent:
    // without a pause component the offer still opens, and without a UI manager the game still
    // resumes.
    if (game::PauseResume* pause = game::PauseResume::On(engine::GameObject::Find("Manager"))) pause->resumeGame();
    if (game::UIManager* ui = game::UIManager::Instance.get()) ui->SubMenu(menu);
  });
}

// Two kinds of button share this panel: the four PauseButtons act through their listeners, while
// the two OfferOpeners resume the game and bring up another sub-menu.
engine::GameObject* BuildPauseMenu() {
  using namespace ui;
  GameObject* root = MenuRoot("PauseMenu", colors::kDim);
  GameObject* panel = Node("Panel", root, {0, -20}, {640, 600});
  AddImage(panel, colors::kPanel, "panel");
  Label("Title", panel, "PAUSED", {0, 210}, {500, 80}, 56, colors::kSand);
  PauseButton(panel, "btn_Resume", "RESUME", {0, 100});
  PauseButton(panel, "btn_Restart", "RESTART", {0, -5});
  PauseButton(panel, "btn_Home", "HOME", {0, -110});
  // The corner button passes its own size in place of the default 320 by 80. Its right edge is at
  // 280 + 32 = 312 and its top at 260 + 32 = 292, which leaves 8 units inside the 640 by 600 panel
  // on both sides.
  PauseButton(panel, "btn_Cancel", "X", {280, 260}, {64, 64});
  OfferOpener(panel, "btn_SkipOffer", "SKIP LEVEL", {-145, -225}, "LevelSkip");
  OfferOpener(panel, "btn_SnackOffer", "SNACK SHOP", {145, -225}, "LevelOutOfFuel");
  return root;
}

engine::GameObject* BuildOutOfCoins() {
  using namespace ui;
  GameObject* root = MenuRoot("OutOfCoins", colors::kDim);
  // The tag differs from the menu's name: the prefab is registered as "OutOfCoins" but tagged
  // "LevelOutOfCoins". Renaming one does not rename the other, so check users of both.
  root->setTag("LevelOutOfCoins");
  engine::Ref<game::LevelOutofCoinsListener> self(root->AddComponent<game::LevelOutofCoinsListener>());
  GameObject* panel = Node("Panel", root, {0, 0}, {700, 360});
  AddImage(panel, colors::kPanel, "panel");
  Label("Title", panel, "NOT ENOUGH COINS", {0, 110}, {640, 70}, 44, colors::kSand);
  Label("Message", panel, "You don't have enough coins for this.", {0, 20}, {640, 80}, 28);
  MakeButton("btn_OutOfCoinsCancel", panel, "OK", {0, -110}, {240, 72})->onClick.Add([self] {
    if (self) self->OnCancelBtnClick();
  });
  return root;
}

// Builds the attack shop around one BuyAttack component on the root, which receives the two
// preview images and the three button clicks.
engine::GameObject* BuildAttackBuyMenu() {
  using namespace ui;
  GameObject* root = MenuRoot("AttackBuyMenu", colors::kDim);
  auto* shop = root->AddComponent<game::BuyAttack>();
  engine::Ref<game::BuyAttack> self(shop);
  GameObject* panel = Node("Panel", root, {0, 0}, {820, 520});
  AddImage(panel, colors::kPanel, "panel");
  Label("Title", panel, "SPECIAL ATTACK", {0, 200}, {640, 70}, 48, colors::kSand)->bold = true;
  GameObject* stage = Node("AttackStage", panel, {-200, 20}, {260, 260});
  AddImage(stage, Color::Hex(0x0b2a3f), "circle");
  shop->fireAttackImage = Node("FireAttackImage", stage, {0, 0}, {200, 200});
  AddImage(shop->fireAttackImage.get(), Color::White(), "attack_fireball");
  // Both previews have the same place and size on the stage, so only one should be active at a
  // time; the fire attack is the one showing at first.
  GameObject* bomb = Node("BombAttackImage", stage, {0, 0}, {200, 200});
  AddImage(bomb, Color::White(), "attack_projectile");
  bomb->SetActive(false);
  shop->bombAttackImage = bomb;
  // The charges and the price are plain text in these captions, and the handlers pass no amounts.
  // Changing a number here changes only what the player reads, so keep it in step with BuyAttack.
  Label("Offer", panel, "5 charges", {150, 110}, {380, 56}, 40, Color::Hex(0xffe082));
  Label("OfferNote", panel, "or 2 charges for a short video", {150, 60}, {380, 40}, 24);
  MakeButton("btn_BuyWithCoins", panel, "BUY  1,000 COINS", {150, -30}, {360, 80})->onClick.Add([self] {
    if (self) self->BuyWithCoins();
  });
  engine::Button* video = MakeButton("btn_BuyWithVideo", panel, "WATCH VIDEO  +2", {150, -130}, {360, 80});
  // Recolours the Image on the button's own object to set the video offer apart from the coin
  // purchase. The result is used without a check, so MakeButton has to put an Image there.
  video->GetComponent<engine::Image>()->color = Color::Hex(0xc77d12);
  video->onClick.Add([self] {
    if (self) self->BuyOnWatchVideo();
  });
  // Closing gives back the time the shop's opening slowed.
  MakeButton("btn_AttackBuyClose", panel, "X", {370, 220}, {64, 64})->onClick.Add([self] {
    if (self) self->closeMenu();
  });
  return root;
}

// An in-game offer: its buttons act by their own names (SubMenusListener).
void OfferButton(ui::GameObject* panel, const char* name, const char* caption, ui::Vector2 at, ui::Vector2 size) {
  // The handler is given the button's own object, whose name decides the action, so the name is
  // part of the behaviour and the caption is not. Renaming "btnFuel25" would change what a click
  // does; rewording "SNACK  25" would not.
  engine::Button* button = ui::MakeButton(name, panel, caption, at, size);
  auto* handler = button->gameObject().AddComponent<game::OnClickHandlerScript>();
  engine::Ref<game::OnClickHandlerScript> self(handler);
  engine::Ref<engine::GameObject> go(&button->gameObject());
  button->onClick.Add([self, go] {
    if (self) self->OnClick(go.get());
  });
}

// No listener sits on the root here: both buttons carry their own click handler, added by
// OfferButton.
engine::GameObject* BuildLevelSkip() {
  using namespace ui;
  GameObject* root = MenuRoot("LevelSkip", colors::kDim);
  GameObject* panel = Node("Panel", root, {0, 0}, {720, 400});
  AddImage(panel, colors::kPanel, "panel");
  Label("Title", panel, "SKIP THIS LEVEL?", {0, 130}, {660, 70}, 44, colors::kSand)->bold = true;
  Label("Message", panel, "Skip this level for 500 coins.", {0, 40}, {660, 80}, 28);
  OfferButton(panel, "btnLevelSkipSkip", "SKIP  500 COINS", {-150, -110}, {300, 80});
  OfferButton(panel, "btnLevelSkipCancel", "NOT NOW", {170, -110}, {240, 80});
  return root;
}

engine::GameObject* BuildLevelOutOfFuel() {
  using namespace ui;
  GameObject* root = MenuRoot("LevelOutOfFuel", colors::kDim);
  root->setTag("LevelOutOfFuel");
  GameObject* panel = Node("Panel", root, {0, 0}, {820, 420});
  AddImage(panel, colors::kPanel, "panel");
  Label("Title", panel, "TIRED CROCODILE", {0, 140}, {760, 70}, 44, colors::kSand)->bold = true;
  Label("Message", panel, "Buy a snack and head back to the coast map.", {0, 60}, {760, 60}, 28);
  // The three snacks are 220 wide and 250 apart, leaving gaps of 30; the outer edges reach 250 +
  // 110 = 360, inside the panel's half width of 410. A fourth in this row would need a wider panel
  // or narrower buttons.
  OfferButton(panel, "btnFuel25", "SNACK  25", {-250, -60}, {220, 80});
  OfferButton(panel, "btnFuel50", "MEAL  50", {0, -60}, {220, 80});
  OfferButton(panel, "btnFuel75", "FEAST  75", {250, -60}, {220, 80});
  // This name does not follow the menu's own, unlike "btnLevelSkipCancel" in the skip offer; as
  // the click acts by name, keep it exactly.
  OfferButton(panel, "btnLevelEndCancel", "CANCEL", {0, -160}, {220, 64});
  return root;
}

}  // namespace

// Registers each builder under its full path, so "LevelSkip" becomes "uGUIMenus/LevelSkip". The
// pause menu's offer buttons ask for "LevelSkip" and "LevelOutOfFuel" by bare name, so the
// spelling must stay the same in both places.
void RegisterLevelPopUps() {
  engine::Resources::Register(MenuPath("PauseMenu"), BuildPauseMenu);
  engine::Resources::Register(MenuPath("OutOfCoins"), BuildOutOfCoins);
  engine::Resources::Register(MenuPath("AttackBuyMenu"), BuildAttackBuyMenu);
  engine::Resources::Register(MenuPath("LevelSkip"), BuildLevelSkip);
  engine::Resources::Register(MenuPath("LevelOutOfFuel"), BuildLevelOutOfFuel);
}

}  // namespace content
