// The autopilot: an input source that plays a level the way a person would, from what is on
// the screen — the crocodile, the NPCs of the level's prey kind, the attack pickups lying about,
// the kill race's rivals, the HUD's bars, buttons and tutorial bubble, and the menus — and
// nothing else. Each frame it answers with joystick values and button presses: it closes the
// mission briefing, steers for a pickup or the nearest prey (in a race, the prey it reaches
// soonest that no rival is about to take, tapping its marker for the follow walk), runs when the
// run bar is full, bites when close, fires a charged attack at prey in reach, presses the button
// the tutorial points at, closes an ad that covers the game, backs off when it has run into
// something, and on the result screens goes on ("Next") or tries again ("Retry"): a lost level
// twice, then it skips it ("Skip"). Where a result screen leads home instead of on, it goes
// through the menus (play, its mode, the next level, play) to the level after.
// What prey to hunt it reads from the mission sentence of the briefing, which it lets finish
// before starting: "Animal" prey when the sentence names animals, else "Enemy". Which mode and
// level it is playing it notes when a level starts, as a player remembers it.
// The console's `autopilot on|off` pushes or removes it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/console/console.h"
#include "engine/core/game_object.h"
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
  std::vector<engine::Vector3> rivals;   // the kill race's rival crocodiles (the red dots)
  // Per prey: it carries a marker, and where on the screen a tap would reach it (when it can).
  std::vector<bool> marked;
  std::vector<std::optional<engine::Vector2>> markerTap;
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
  static constexpr float kTooCloseDistance = 1.2f;  // prey this near is under the head, not in the mouth: back up
  static constexpr float kAttackDistance = 15.0f;   // prey this near is surely on the attack list
  static constexpr float kPickupDistance = 60.0f;   // a pickup this near is worth the detour
  static constexpr float kPickupPatience = 25.0f;   // seconds before giving up on one
  static constexpr float kRunFromStamina = 0.9f;    // run bar fill that starts a run
  static constexpr float kAttackPause = 2.5f;       // seconds between two attacks
  static constexpr float kReactionSeconds = 0.6f;   // a button is pressed this long after it shows
  static constexpr float kStuckWindow = 1.5f;       // seconds of pushing that must get somewhere
  static constexpr float kStuckDistance = 1.0f;     // metres
  static constexpr float kBackOffSeconds = 1.2f;
  static constexpr int kRetries = 2;               // a lost level is tried again this often, then skipped
  static constexpr float kReadingPatience = 6.0f;  // seconds it waits for the mission sentence
  // Prey a rival is this much nearer to than we are (and within kRivalReach of) is the rival's
  // meal: chasing it wastes the race, so free prey further off comes first.
  static constexpr float kRivalEdge = 0.8f;
  static constexpr float kRivalReach = 12.0f;  // metres
  // In a race the chase goes for the prey it reaches soonest: the way there at walking pace plus
  // the turn towards it (the crocodile turns slowly, so prey behind costs seconds). The prey it
  // chased last frame keeps the chase unless another is this many seconds nearer.
  static constexpr float kWalkSpeed = 5.0f;   // metres per second
  static constexpr float kTurnSpeed = 51.5f;  // degrees per second, on the spot
  static constexpr float kSwitchGain = 1.0f;  // seconds
  // The follow walk (a tap on a prey's marker) is quicker than the stick and turns at once, so
  // in a race it marks the prey round it (FIND, whose reach is 30 m) and taps the chased one's.
  static constexpr float kFindReach = 28.0f;   // metres
  static constexpr float kFindPause = 2.0f;    // seconds between two searches
  static constexpr float kTapPause = 1.0f;     // seconds between two taps
  static constexpr float kFollowFrom = 4.0f;   // metres: nearer, the walk has stopped anyway

  // Buttons and screens it knows by name.
  static const std::vector<std::string>& BriefingButtons();
  static const std::vector<std::string>& BiteButtons();
  static constexpr const char* kRunButton = "RunButton";
  static constexpr const char* kSearchButton = "SearchButton";
  static constexpr const char* kFireButton = "FireAttackButton";
  static constexpr const char* kProjectileButton = "ProjectileAttackButton";
  static constexpr const char* kSizeButton = "SizeButton";
  // A player closes what covers the game: the house ad and the cross-promotion interstitial.
  static constexpr const char* kCloseAdButton = "btn_CloseAd";
  static constexpr const char* kClosePromotionButton = "btn_CPClose";
  static const std::vector<std::string>& CompleteScreens();  // "LevelComplete" and its kill-race form
  static const std::vector<std::string>& FailScreens();

  void Poll(engine::InputFrame& frame) override;

  // The steering rule (public for tests): `now` in seconds of real time.
  AutopilotAction Decide(const AutopilotView& view, float now);
  // In a race, the tap on the chased prey's marker (or the FIND press that marks it) for `a`.
  void Follow(const AutopilotView& view, const AutopilotAction& a, float now, engine::InputFrame& frame);
  // Which prey the chase goes for (an index into view.prey; -1 without prey).
  int ChaseTarget(const AutopilotView& view) const;
  // Reads the screen: the player, the prey of `preyTag`, the pickups, whether the HUD shows.
  static AutopilotView Look(const std::string& preyTag);
  // "Animal" when the mission sentence names animals, otherwise "Enemy".
  static std::string PreyTagFor(const std::string& missionSentence);
  // The briefing's mission sentence as it stands on screen; "" when not shown.
  static std::string ShownMissionSentence();
  // The level button of `level` (0-based) on the level screen, and the mode screen's button of
  // `episode` (1 career, 2 massacre, 3 kill race).
  static std::string LevelButton(int level);
  static std::string ModeButton(int episode);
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
  // Where it is: the episode and level being played (it reads them when a level starts).
  void SetPlace(int episode, int level);
  // Goes through the menus to that level and plays it.
  void GoTo(int episode, int level);
  // Once the level being played is won, goes home and through the menus to that level instead
  // of on to the next.
  void GoAfterwardsTo(int episode, int level);
  int episode() const { return episode_; }
  int level() const { return level_; }
  // Whether it goes on from the kill race's result screens too; off for `autopilot on`, so the
  // race's score card stays up, on for `demo`.
  void LeaveRaceResults(bool on) { leaveRaceResults_ = on; }

 private:
  bool PressWhenSeen(const std::vector<std::string>& names, float now);
  void PressResultButtons(float now);
  bool ReadBriefing(float now);
  void ReadPlace();
  void GoThroughMenus(float now);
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
  engine::Vector3 prey_{0.0f};  // where the prey chased last frame was
  bool hasPrey_ = false;
  float chasedSince_ = -1.0f;
  std::vector<engine::Vector3> givenUp_;
  bool running_ = false;  // it pressed run and the bar has not started refilling since
  float lastStamina_ = -1.0f;
  float lastAttack_ = -1e9f;
  float lastFind_ = -1e9f, lastTap_ = -1e9f;
  std::string taughtDone_;  // the bubble text whose button it already pressed
  float screenSince_ = -1.0f;
  std::string preyTag_ = "Enemy";
  float briefingSince_ = -1.0f;
  engine::Ref<engine::GameObject> crocodile_;  // a new one is a new level
  int episode_ = 1, level_ = 0;
  int afterEpisode_ = 0, afterLevel_ = 0;  // where to go once this level is won; episode 0: on
  int failsInRow_ = 0;
  bool toMenus_ = false;  // on its way through the menus to episode_/level_
  bool leaveRaceResults_ = true;
};

// The console's `autopilot on|off`: makes `pilot` the active input source, or hands the input
// back to the console.
Console::Command AutopilotCommand(Autopilot& pilot);

}  // namespace app
