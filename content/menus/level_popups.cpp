// The sub-menus over a running level: "PauseMenu" (resume, restart, home, cancel), "OutOfCoins"
// and the attack shop "AttackBuyMenu", which for now holds its two attack pictures and a close
// button until the shop's own screen arrives.
#include "content/menus/menus.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "game/ui/LevelExitListener.h"
#include "game/ui/LevelOutofCoinsListener.h"
#include "game/ui/UIManager.h"

namespace content {

namespace {

void PauseButton(ui::GameObject* panel, const char* name, const char* caption, ui::Vector2 position,
                 ui::Vector2 size = {320, 80}) {
  engine::Button* button = ui::MakeButton(name, panel, caption, position, size);
  engine::Ref<game::LevelExitListener> self(button->gameObject().AddComponent<game::LevelExitListener>());
  button->onClick.Add([self] {
    if (self) self->BtnOnClick();
  });
}

engine::GameObject* BuildPauseMenu() {
  using namespace ui;
  GameObject* root = MenuRoot("PauseMenu", colors::kDim);
  GameObject* panel = Node("Panel", root, {0, 0}, {620, 520});
  AddImage(panel, colors::kPanel);
  Label("Title", panel, "PAUSED", {0, 190}, {500, 80}, 56, colors::kSand);
  PauseButton(panel, "btn_Resume", "RESUME", {0, 70});
  PauseButton(panel, "btn_Restart", "RESTART", {0, -40});
  PauseButton(panel, "btn_Home", "HOME", {0, -150});
  PauseButton(panel, "btn_Cancel", "X", {270, 220}, {64, 64});
  return root;
}

engine::GameObject* BuildOutOfCoins() {
  using namespace ui;
  GameObject* root = MenuRoot("OutOfCoins", colors::kDim);
  root->setTag("LevelOutOfCoins");
  engine::Ref<game::LevelOutofCoinsListener> self(root->AddComponent<game::LevelOutofCoinsListener>());
  GameObject* panel = Node("Panel", root, {0, 0}, {700, 360});
  AddImage(panel, colors::kPanel);
  Label("Title", panel, "NOT ENOUGH COINS", {0, 110}, {640, 70}, 44, colors::kSand);
  Label("Message", panel, "You don't have enough coins for this.", {0, 20}, {640, 80}, 28);
  MakeButton("btn_OutOfCoinsCancel", panel, "OK", {0, -110}, {240, 72})->onClick.Add([self] {
    if (self) self->OnCancelBtnClick();
  });
  return root;
}

engine::GameObject* BuildAttackBuyMenu() {
  using namespace ui;
  GameObject* root = MenuRoot("AttackBuyMenu", colors::kDim);
  GameObject* panel = Node("Panel", root, {0, 0}, {760, 480});
  AddImage(panel, colors::kPanel);
  Label("Title", panel, "SPECIAL ATTACK", {0, 180}, {640, 70}, 44, colors::kSand);
  AddImage(Node("FireAttackImage", panel, {0, 40}, {180, 180}), Color::White(), "attack_fireball");
  GameObject* bomb = Node("BombAttackImage", panel, {0, 40}, {180, 180});
  AddImage(bomb, Color::White(), "attack_projectile");
  bomb->SetActive(false);
  // Closing gives back the time the shop's opening slowed.
  MakeButton("btn_AttackBuyClose", panel, "X", {340, 200}, {64, 64})->onClick.Add([] {
    engine::Time::setTimeScale(1.0f);
    if (game::UIManager* uiManager = game::UIManager::Instance.get()) uiManager->CloseSubMenu();
  });
  return root;
}

}  // namespace

void RegisterLevelPopUps() {
  engine::Resources::Register(MenuPath("PauseMenu"), BuildPauseMenu);
  engine::Resources::Register(MenuPath("OutOfCoins"), BuildOutOfCoins);
  engine::Resources::Register(MenuPath("AttackBuyMenu"), BuildAttackBuyMenu);
}

}  // namespace content
