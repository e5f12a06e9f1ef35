// "HUD": the in-game screen, tagged "Hud". For now it holds the on-screen joystick that steers
// the crocodile (bottom left; the desktop keys, the gamepad and the console's `stick` drive the
// same widget); the hub's bars, counters and buttons join it.
#include "content/hud/hunt_content.h"
#include "content/hud/race_hud.h"
#include "content/menus/menus.h"
#include "content/menus/play_menus.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "engine/ui/joystick.h"

namespace content {

namespace {

constexpr float kJoystickSize = 240.0f;  // canvas units

engine::GameObject* BuildHUD() {
  using namespace ui;
  GameObject* root = Stretched("HUD", nullptr);
  root->setTag("Hud");
  root->SetActive(false);

  GameObject* stick = Node("Joystick", root, {-640 + 60 + kJoystickSize * 0.5f, -360 + 50 + kJoystickSize * 0.5f},
                           {kJoystickSize, kJoystickSize});
  AddImage(stick, Color::Hex(0xffffff, 0.18f), "joystick_base");
  stick->AddComponent<engine::Joystick>()->deadZone = 0.05f;
  GameObject* handle = Node("Handle", stick, {0, 0}, {kJoystickSize * 0.4f, kJoystickSize * 0.4f});
  AddImage(handle, Color::Hex(0xffffff, 0.55f), "joystick_handle")->raycastTarget = false;
  // ---- the hunt: the hub with its bars, counters, buttons and tutorial (content/hud) ----
  hud::AddHuntingHud(*root, stick);
  // ---- end of the hunt ----
  hud::AddRaceHud(*root);
  return root;
}

}  // namespace

void RegisterHUD() { engine::Resources::Register(MenuPath("HUD"), BuildHUD); }

}  // namespace content
