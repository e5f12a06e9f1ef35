// The autopilot: an input source that plays a level the way a person would, from what is on
// the screen — the crocodile, the NPCs of the level's prey kind, the attack pickups lying about,
// the HUD's bars, buttons and tutorial bubble, and the menus — and nothing else. Each frame it
// answers with joystick values and button presses: it closes the mission briefing, steers for a
// pickup or the nearest prey, runs when the run bar is full, bites when close, fires a charged
// attack at prey in reach, presses the button the tutorial points at, backs off when it has run
// into something, and on the result screens goes on ("Next") or tries again ("Retry").
// The console's `autopilot on|off` pushes or removes it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/console/console.h"
#include "engine/core/math.h"
#include "engine/input/input.h"

namespace app {

// What the player sees this frame.
struct AutopilotView {
  bool hudShown = false;  // the on-screen joystick is showing
  bool hasPlayer = false;
  engine::Vector3 playerPosition{0.0f};
  float playerYaw = 0.0f;                // degrees, 0 = +z, 90 = +x
  std::vector<engine::Vector3> prey;     // positions of the level's prey kind
  std::vector<engine::Vector3> pickups;  // attack pickups lying in the level
};

// What it does about it.
struct AutopilotAction {
  engine::Vector2 stick{0.0f};
  bool bite = false;
  int target = -1;          // index into AutopilotView::prey
  int pickup = -1;          // index into AutopilotView::pickups, when heading for one instead
  float preyDistance = -1;  // to the nearest prey; -1 without prey
};

class Autopilot final : public engine::InputSource {
 public:
  static constexpr float kFullTurnAngle = 25.0f;    // degrees off course for a full sideways stick
  static constexpr float kTurnOnSpotAngle = 50.0f;  // further off: stop and turn first
  static constexpr float kBiteDistance = 3.0f;      // metres to the prey
  static constexpr float kAttackDistance = 15.0f;   // prey this near is surely on the attack list
  static constexpr float kPickupDistance = 60.0f;   // a pickup this near is worth the detour
  static constexpr float kPickupPatience = 25.0f;   // seconds before giving up on one
  static constexpr float kRunFromStamina = 0.9f;    // run bar fill that starts a run
  static constexpr float kAttackPause = 2.5f;       // seconds between two attacks
  static constexpr float kReactionSeconds = 0.6f;   // a button is pressed this long after it shows
  static constexpr float kStuckWindow = 1.5f;       // seconds of pushing that must get somewhere
  static constexpr float kStuckDistance = 1.0f;     // metres
  static constexpr float kBackOffSeconds = 1.2f;

  // Buttons and screens it knows by name.
  static const std::vector<std::string>& BriefingButtons();
  static const std::vector<std::string>& BiteButtons();
  static constexpr const char* kRunButton = "RunButton";
  static constexpr const char* kFireButton = "FireAttackButton";
  static constexpr const char* kProjectileButton = "ProjectileAttackButton";
  static constexpr const char* kSizeButton = "SizeButton";
  static const std::vector<std::string>& CompleteScreens();  // "LevelComplete" and its kill-race form
  static const std::vector<std::string>& FailScreens();

  void Poll(engine::InputFrame& frame) override;

  // The steering rule (public for tests): `now` in seconds of real time.
  AutopilotAction Decide(const AutopilotView& view, float now);
  // Reads the screen: the player, the prey of `preyTag`, the pickups, whether the HUD shows.
  static AutopilotView Look(const std::string& preyTag);
  // "Animal" on animal-killing levels, otherwise "Enemy".
  static std::string PreyTag();
  // The HUD button the tutorial points at (its drop pointer, else the caption its bubble names);
  // "" when none is shown.
  static std::string TaughtButton();
  // The charges an attack button shows on its counter; 0 when hidden or empty.
  static int ShownCharges(const std::string& button);
  // The run bar's fill; -1 when it is not on screen.
  static float ShownStamina();
  // The first shown screen of `names`, or "".
  static std::string ShownScreen(const std::vector<std::string>& names);

  void Reset();

 private:
  bool PressWhenSeen(const std::vector<std::string>& names, float now);
  void PressResultButtons(float now);
  void Run(const AutopilotAction& a, const std::string& taught, float now);
  void Attack(const AutopilotAction& a, const std::string& taught, float now);
  void FollowTutorial(const std::string& taught, float now);

  std::map<std::string, float> seenSince_;  // button name -> real time it was first seen
  engine::Vector3 anchor_{0.0f};            // where the current push started
  float anchorTime_ = -1.0f;
  float backOffUntil_ = -1.0f;
  float turnSign_ = 1.0f;
  // Pickups: the one being chased, since when, and the ones given up on.
  engine::Vector3 chased_{0.0f};
  float chasedSince_ = -1.0f;
  std::vector<engine::Vector3> givenUp_;
  bool running_ = false;  // it pressed run and the bar has not started refilling since
  float lastStamina_ = -1.0f;
  float lastAttack_ = -1e9f;
  std::string taughtDone_;  // the bubble text whose button it already pressed
  float screenSince_ = -1.0f;
};

// The console's `autopilot on|off`: makes `pilot` the active input source, or hands the input
// back to the console.
Console::Command AutopilotCommand(Autopilot& pilot);

}  // namespace app
