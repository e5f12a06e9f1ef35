// "ModeSelection": the three mode buttons, each with a lock mark, and back.
#include "content/menus/menus.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "game/ui/ModeSelectionListener.h"

namespace content {

namespace {

engine::GameObject* BuildModeSelection() {
  using namespace ui;
  GameObject* root = MenuRoot("ModeSelection", colors::kDim);
  auto* listener = root->AddComponent<game::ModeSelectionListener>();
  engine::Ref<game::ModeSelectionListener> self(listener);
  // Binds a button and returns its object, so that a lock can be hung on it below. The outer
  // lambda may capture by reference because it is used only here; the click handler copies the
  // name and the Ref, as it lives on.
  auto bind = [&](engine::Button* button) {
    std::string name = button->gameObject().name();
    button->onClick.Add([self, name] {
      if (self) self->BtnOnClick(name);
    });
    return &button->gameObject();
  };

  Label("Title", root, "SELECT MODE", {0, 260}, {800, 90}, 56, colors::kSand);
  // The object names, such as "Massacre Mode" with its space, are what BtnOnClick receives, so
  // they must match the listener's spelling exactly.
  bind(MakeButton("btn_PlayMM", root, "CAREER", {-400, 0}, {340, 200}));
  GameObject* massacre = bind(MakeButton("Massacre Mode", root, "MASSACRE", {0, 0}, {340, 200}));
  GameObject* killMax = bind(MakeButton("Kill Max", root, "KILL RACE", {400, 0}, {340, 200}));
  bind(MakeButton("BackButton", root, "BACK", {-540, 300}, {160, 64}));

  GameObject* massacreLock = Node("MassacreModeLock", massacre, {130, 70}, {56, 56});
  AddImage(massacreLock, Color::White(), "lock");
  GameObject* killLock = Node("KillModeLock", killMax, {130, 70}, {56, 56});
  AddImage(killLock, Color::White(), "lock");
  // The locks are built active; the listener gets both objects so it can hide them.
  listener->massacreModeLockImage = massacreLock;
  listener->KillModeLockImage = killLock;
  return root;
}

}  // namespace

void RegisterModeSelection() { engine::Resources::Register(MenuPath("ModeSelection"), BuildModeSelection); }

}  // namespace content
