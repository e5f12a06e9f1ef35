// The autopilot: an input source that plays a level the way a person would, from what is on
// the screen — the crocodile, the NPCs of the level's prey kind, the HUD and the menus — and
// nothing else. Each frame it answers with joystick values and button presses: it closes the
// mission briefing, turns toward the nearest prey, pushes forward, bites when close, and backs
// off when it has run into something. The console's `autopilot on|off` pushes or removes it.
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
  float playerYaw = 0.0f;             // degrees, 0 = +z, 90 = +x
  std::vector<engine::Vector3> prey;  // positions of the level's prey kind
};

// What it does about it.
struct AutopilotAction {
  engine::Vector2 stick{0.0f};
  bool bite = false;
  int target = -1;  // index into AutopilotView::prey
};

class Autopilot final : public engine::InputSource {
 public:
  static constexpr float kFullTurnAngle = 25.0f;    // degrees off course for a full sideways stick
  static constexpr float kTurnOnSpotAngle = 50.0f;  // further off: stop and turn first
  static constexpr float kBiteDistance = 3.0f;      // metres to the prey
  static constexpr float kReactionSeconds = 0.6f;   // a button is pressed this long after it shows
  static constexpr float kStuckWindow = 1.5f;       // seconds of pushing that must get somewhere
  static constexpr float kStuckDistance = 1.0f;     // metres
  static constexpr float kBackOffSeconds = 1.2f;

  // Buttons it knows by name: the briefing's close button and the HUD's bite button.
  static const std::vector<std::string>& BriefingButtons();
  static const std::vector<std::string>& BiteButtons();

  void Poll(engine::InputFrame& frame) override;

  // The steering rule (public for tests): `now` in seconds of real time.
  AutopilotAction Decide(const AutopilotView& view, float now);
  // Reads the screen: the player, the prey of `preyTag`, whether the HUD shows.
  static AutopilotView Look(const std::string& preyTag);
  // "Animal" on animal-killing levels, otherwise "Enemy".
  static std::string PreyTag();

  void Reset();

 private:
  bool PressWhenSeen(const std::vector<std::string>& names, float now);

  std::map<std::string, float> seenSince_;  // button name -> real time it was first seen
  engine::Vector3 anchor_{0.0f};            // where the current push started
  float anchorTime_ = -1.0f;
  float backOffUntil_ = -1.0f;
  float turnSign_ = 1.0f;
};

// The console's `autopilot on|off`: makes `pilot` the active input source, or hands the input
// back to the console.
Console::Command AutopilotCommand(Autopilot& pilot);

}  // namespace app
