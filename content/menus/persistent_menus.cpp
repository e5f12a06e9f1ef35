// The menus that live under UIManager and survive scene changes: the loading screen, the store
// (store.cpp), the exit prompt and the notification pop-up.
#include "content/menus/menus.h"
#include "content/menus/store.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "game/ui/ExitPopUp.h"
#include "game/ui/NotificationPopUp.h"
#include "game/ui/UIManager.h"

namespace content {

namespace {

// This screen has no button and no component of its own, so nothing in it can close it: the code
// that shows it must also take it down.
engine::GameObject* BuildLoading() {
  using namespace ui;
  GameObject* root = MenuRoot("Loading", Color::Hex(0x06121c));
  Label("LoadingText", root, "LOADING...", {0, 0}, {600, 90}, 56, colors::kSand);
  return root;
}

engine::GameObject* BuildExit() {
  using namespace ui;
  GameObject* root = MenuRoot("Exit", colors::kDim);
  auto* exit = root->AddComponent<game::ExitPopUp>();
  GameObject* panel = Node("Panel", root, {0, 0}, {700, 360});
  AddImage(panel, colors::kPanel, "panel");
  Label("Question", panel, "Do you really want to leave the coast?", {0, 80}, {640, 100}, 32);
  // The click handlers stay with the buttons after the build, so they hold a Ref to the component
  // and do nothing once it is gone.
  engine::Ref<game::ExitPopUp> self(exit);
  MakeButton("btn_ExitNo", panel, "NO", {-160, -100}, {240, 72})->onClick.Add([self] {
    if (self) self->ClosePopUp();
  });
  MakeButton("btn_ExitYes", panel, "YES", {160, -100}, {240, 72})->onClick.Add([self] {
    if (self) self->ExitGame();
  });
  return root;
}

engine::GameObject* BuildNotificationPopUp() {
  using namespace ui;
  // The root is clear, not dimmed like the exit prompt, so the scene stays fully visible around
  // the panel.
  GameObject* root = MenuRoot("NotificationPopUp", Color::Clear());
  auto* popup = root->AddComponent<game::NotificationPopUp>();
  GameObject* panel = Node("Panel", root, {0, 0}, {760, 260});
  AddImage(panel, colors::kPanel, "panel");
  // The label starts empty and is handed to the component, which has to set the message before the
  // player sees the panel.
  popup->messageText = Label("txt_Notification", panel, "", {0, 40}, {700, 120}, 32);
  engine::Ref<game::NotificationPopUp> self(popup);
  MakeButton("btn_NotificationOk", panel, "OK", {0, -80}, {220, 64})->onClick.Add([self] {
    if (self) self->ClosePopUp();
  });
  return root;
}

}  // namespace

void RegisterPersistentMenus() {
  engine::Resources::Register(MenuPath("Loading"), BuildLoading);
  // The store registers itself from its own file, but it belongs to this group, so one call still
  // covers all the persistent menus.
  RegisterStore();
  engine::Resources::Register(MenuPath("Exit"), BuildExit);
  engine::Resources::Register(MenuPath("NotificationPopUp"), BuildNotificationPopUp);
}

}  // namespace content
