// The autopilot's choices: where it steers for what it sees (prey or a pickup), when it bites,
// how it gets unstuck, that it presses a shown button only after a moment, which HUD button the
// tutorial points at, when it runs and fires, the result screens, and its console switches
// (`autopilot`, and `demo` with its progress lines).
#include "app/console/autopilot.h"
#include "app/console/demo.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

// A view with the HUD shown and a player in it, by default at the origin and facing +z. An empty
// prey list is allowed and stands for nothing to chase.
AutopilotView Seeing(std::vector<Vector3> prey, float yaw = 0.0f, Vector3 at = {0, 0, 0}) {
  AutopilotView v;
  v.hudShown = true;
  v.hasPlayer = true;
  v.playerPosition = at;
  v.playerYaw = yaw;
  v.prey = std::move(prey);
  return v;
}

struct SteerCase {
  const char* what;
  AutopilotView view;
  Vector2 stick;
  bool bite;
};

TEST(AutopilotDecide, TurnsTowardTheNearestPreyAndPushesOnlyWhenRoughlyFacingIt) {
  // The expected turn is the bearing in degrees divided by 25, held within -1 and 1. Prey at x 5,
  // z 20 lies about 14 degrees to the right, which gives about 0.56 with full push; prey at x -20,
  // z 1 lies about 87 degrees to the left, which gives -1 and no push. In the height case the prey
  // is over 10 m away in space but 2.5 m on the ground, and the ground distance decides the bite.
  const SteerCase cases[] = {
      {"straight ahead", Seeing({{0, 0, 20}}), {0, 1}, false},
      {"a little right", Seeing({{5, 0, 20}}), {std::atan2(5.0f, 20.0f) * engine::math::kRad2Deg / 25.0f, 1}, false},
      {"hard left: turn on the spot", Seeing({{-20, 0, 1}}), {-1, 0}, false},
      {"behind", Seeing({{0.5f, 0, -20}}), {1, 0}, false},
      {"the nearer of two", Seeing({{0, 0, 30}, {8, 0, 0}}), {1, 0}, false},
      {"facing east, prey east", Seeing({{20, 0, 0}}, 90.0f), {0, 1}, false},
      {"close enough to bite", Seeing({{0, 0, 2.5f}}), {0, 1}, true},
      {"height does not count", Seeing({{0, 10, 2.5f}}), {0, 1}, true},
  };
  for (const auto& c : cases) {
    // A new pilot for each case, because Decide remembers the chased prey and the time spent
    // pushing from one call to the next.
    Autopilot pilot;
    AutopilotAction a = pilot.Decide(c.view, 0.0f);
    EXPECT_NEAR(a.stick.x, c.stick.x, 1e-3f) << c.what;
    EXPECT_NEAR(a.stick.y, c.stick.y, 1e-3f) << c.what;
    EXPECT_EQ(a.bite, c.bite) << c.what;
  }
}

TEST(AutopilotDecide, LeavesTheStickAloneWithoutHudPlayerOrPrey) {
  Autopilot pilot;
  // The prey 10 m straight ahead would otherwise bring a full push, so a resting stick can come
  // from nothing but the cleared flag.
  AutopilotView noHud = Seeing({{0, 0, 10}});
  noHud.hudShown = false;
  AutopilotView noPlayer = Seeing({{0, 0, 10}});
  noPlayer.hasPlayer = false;
  for (const AutopilotView& v : {noHud, noPlayer, Seeing({})}) {
    AutopilotAction a = pilot.Decide(v, 0.0f);
    EXPECT_EQ(a.stick, Vector2(0.0f));
    EXPECT_FALSE(a.bite);
  }
}

TEST(AutopilotDecide, BacksOffWhenPushingGetsNowhereAndTurnsAnotherWayNextTime) {
  Autopilot pilot;
  AutopilotView v = Seeing({{0, 0, 30}});
  float t = 0.0f;
  // The view stays the same while the time advances, so the player pushes forward without its
  // position changing. That is what counts as stuck once kStuckWindow has passed.
  for (; t < Autopilot::kStuckWindow + 0.1f; t += 0.1f) EXPECT_EQ(pilot.Decide(v, t).stick.y, 1.0f);
  AutopilotAction back = pilot.Decide(v, t);
  EXPECT_EQ(back.stick.y, -1.0f) << "stuck against something: reverse";
  const float firstTurn = back.stick.x;
  t += Autopilot::kBackOffSeconds;
  EXPECT_EQ(pilot.Decide(v, t).stick.y, 1.0f) << "then try again";
  // The end is worked out once, before t moves on. The pilot has to get stuck a second time, and
  // its next back-off must turn to the opposite side, or it could reverse into the same obstacle
  // again and again.
  for (float end = t + Autopilot::kStuckWindow + 0.1f; t < end; t += 0.1f) pilot.Decide(v, t);
  AutopilotAction again = pilot.Decide(v, t);
  EXPECT_EQ(again.stick.y, -1.0f);
  EXPECT_EQ(again.stick.x, -firstTurn);

  Autopilot moving;
  for (float s = 0.0f; s < 5.0f; s += 0.1f) {
    // The player covers 5 m per second, half a metre between calls, and ends about 25 m along. The
    // prey at 60 m is then still some 35 m away, so pushing forward is the right answer for the
    // whole run.
    AutopilotView w = Seeing({{0, 0, 60}}, 0.0f, {0, 0, 5.0f * s});
    EXPECT_EQ(moving.Decide(w, s).stick.y, 1.0f) << "getting somewhere at " << s;
  }
}

// A non-empty rival list is what makes Decide apply the race rules; there is no separate flag in
// the view.
AutopilotView Racing(AutopilotView v, std::vector<Vector3> rivals) {
  v.rivals = std::move(rivals);
  return v;
}

// In the kill race the chase is for the prey it gets soonest: not one a rival is on top of, not
// one behind it when one ahead is about as near; without rivals, the nearest (above).
TEST(AutopilotDecide, InARaceChasesThePreyItReachesSoonestThatNoRivalIsAboutToTake) {
  struct Case {
    const char* what;
    AutopilotView view;
    int target;
  };
  // In the first case the rival is 1 m from the prey at z 10 and the pilot 10 m, so it turns round
  // for the one at z -14. In the third the rival is 9 m from that prey and the pilot 10, too small
  // a lead to give it up. With a rival 1 m from both, prey 12 m ahead beats prey 10 m behind,
  // since turning round costs time as well.
  const Case cases[] = {
      {"a rival beside the nearest", Racing(Seeing({{0, 0, 10}, {0, 0, -14}}), {{1, 0, 10}}), 1},
      {"a rival far from the nearest", Racing(Seeing({{0, 0, 10}, {0, 0, 14}}), {{0, 0, 30}}), 0},
      {"a rival no nearer to it than we are", Racing(Seeing({{0, 0, 10}, {0, 0, 14}}), {{0, 0, 1}}), 0},
      {"every prey a rival's: the soonest", Racing(Seeing({{0, 0, -10}, {0, 0, 12}}), {{0, 0, -9}, {0, 0, 11}}), 1},
      {"ahead beats a nearer one behind", Racing(Seeing({{0, 0, -10}, {0, 0, 20}}), {{100, 0, 100}}), 1},
      {"without rivals the nearest", Seeing({{0, 0, -10}, {0, 0, 20}}), 0},
  };
  for (const auto& c : cases) {
    Autopilot pilot;
    EXPECT_EQ(pilot.Decide(c.view, 0.0f).target, c.target) << c.what;
  }
}

TEST(AutopilotDecide, InARaceKeepsTheChasedPreyUnlessAnotherIsClearlySooner) {
  // One pilot for all three calls: the test is about its memory of the chased prey. The first call
  // sets the chase, and the old prey keeps index 0 in the later views.
  Autopilot pilot;
  // Over 140 m away, so it threatens no prey here and serves just to make the view a race.
  const std::vector<Vector3> far = {{100, 0, 100}};
  ASSERT_EQ(pilot.Decide(Racing(Seeing({{0, 0, 20}}), far), 0.0f).target, 0);
  // A new prey a little nearer does not turn the chase; one much nearer does.
  EXPECT_EQ(pilot.Decide(Racing(Seeing({{0, 0, 20}, {0, 0, 18}}), far), 0.1f).target, 0);
  EXPECT_EQ(pilot.Decide(Racing(Seeing({{0, 0, 20}, {0, 0, 8}}), far), 0.2f).target, 1);
}

// Entry i of taps is the screen point of prey i's marker, in the same order as the prey list;
// nullopt means there is no point on the screen to tap.
AutopilotView Marked(AutopilotView v, std::vector<std::optional<Vector2>> taps) {
  v.markerTap = std::move(taps);
  v.marked.assign(v.markerTap.size(), true);
  return v;
}

// The tap goes to the marker of the prey it chases, and only in a race, where it matters.
TEST(AutopilotFollow, InARaceTapsTheMarkerOfTheChasedPrey) {
  const std::vector<Vector3> far = {{100, 0, 100}};
  struct Case {
    const char* what;
    AutopilotView view;
    std::optional<Vector2> tap;
  };
  // In the first case the chase goes to index 1, 20 m ahead, so the tap must land on the second
  // marker and not on that of the nearer prey. At 3.5 m the tap is left out although the marker is
  // on the screen.
  const Case cases[] = {
      {"the chased one ahead, not the nearer one behind",
       Marked(Racing(Seeing({{0, 0, -10}, {0, 0, 20}}), far), {Vector2(10, 10), Vector2(50, 60)}), Vector2(50, 60)},
      {"without rivals the stick does", Marked(Seeing({{0, 0, 20}}), {Vector2(50, 60)}), std::nullopt},
      {"its marker off the screen", Marked(Racing(Seeing({{0, 0, 20}}), far), {std::nullopt}), std::nullopt},
      {"nearly in the jaws", Marked(Racing(Seeing({{0, 0, 3.5f}}), far), {Vector2(50, 60)}), std::nullopt},
  };
  for (const auto& c : cases) {
    Autopilot pilot;
    engine::InputFrame frame;
    // Follow takes the action that Decide made from the same view at the same time, and writes the
    // resulting input into the frame.
    pilot.Follow(c.view, pilot.Decide(c.view, 0.0f), 0.0f, frame);
    EXPECT_EQ(frame.pointerDown, c.tap.has_value()) << c.what;
    // Both sides are checked before the positions are compared, so a mismatch is reported by the
    // line above without reading an empty optional.
    if (c.tap && frame.pointerDown) {
      EXPECT_EQ(frame.pointerPosition, *c.tap) << c.what;
    }
  }
  // One tap, then the pointer is lifted (a held pointer would tap nothing more).
  Autopilot pilot;
  const AutopilotView view = cases[0].view;
  // The same frame goes into both calls below. Follow itself therefore has to clear pointerDown,
  // as a leftover true from the first tap would fail the test.
  engine::InputFrame frame;
  pilot.Follow(view, pilot.Decide(view, 0.0f), 0.0f, frame);
  pilot.Follow(view, pilot.Decide(view, 0.1f), 0.1f, frame);
  EXPECT_FALSE(frame.pointerDown);
}

AutopilotView WithPickups(AutopilotView v, std::vector<Vector3> pickups) {
  v.pickups = std::move(pickups);
  return v;
}

TEST(AutopilotDecide, HeadsForANearPickupFirstButStillBitesPreyInItsJaws) {
  struct Case {
    const char* what;
    AutopilotView view;
    int pickup;
    Vector2 stick;
    bool bite;
  };
  // A pickup 20 m due east wins over prey 40 m ahead, so the stick goes full right without a push.
  // One 70 m away is ignored, and pickup is then -1. In the last case the prey is 2 m to the left
  // and the pickup 30 m ahead: the steering stays on the pickup, but the bite still happens,
  // whichever way the crocodile faces.
  const Case cases[] = {
      {"pickup east, prey ahead", WithPickups(Seeing({{0, 0, 40}}), {{20, 0, 0}}), 0, {1, 0}, false},
      {"pickup too far: the prey", WithPickups(Seeing({{0, 0, 40}}), {{0, 0, -70}}), -1, {0, 1}, false},
      {"the nearer of two pickups", WithPickups(Seeing({}), {{0, 0, 50}, {-10, 0, 0}}), 1, {-1, 0}, false},
      {"prey at the mouth on the way", WithPickups(Seeing({{-2, 0, 0}}), {{0, 0, 30}}), 0, {0, 1}, true},
  };
  for (const auto& c : cases) {
    Autopilot pilot;
    AutopilotAction a = pilot.Decide(c.view, 0.0f);
    EXPECT_EQ(a.pickup, c.pickup) << c.what;
    EXPECT_NEAR(a.stick.x, c.stick.x, 1e-3f) << c.what;
    EXPECT_NEAR(a.stick.y, c.stick.y, 1e-3f) << c.what;
    EXPECT_EQ(a.bite, c.bite) << c.what;
  }
}

TEST(AutopilotDecide, GivesUpOnAPickupItCannotReachAndGoesForThePrey) {
  Autopilot pilot;
  float t = 0.0f;
  for (; t < Autopilot::kPickupPatience - 0.5f; t += 0.1f) {
    // The player drifts 1 m per second along x, so it does move, but the pickup 40 m ahead in z
    // comes no nearer. Movement alone must not keep the pilot on it.
    AutopilotView v = WithPickups(Seeing({{0, 0, -40}}, 0.0f, {t, 0, 0}), {{0, 0, 40}});
    ASSERT_EQ(pilot.Decide(v, t).pickup, 0) << "still trying at " << t;
  }
  // The first loop ends half a second before the patience runs out and this one goes a second
  // beyond it, so the test does not depend on the exact step at which the pilot gives up.
  for (; t < Autopilot::kPickupPatience + 1.0f; t += 0.1f)
    pilot.Decide(WithPickups(Seeing({{0, 0, -40}}, 0.0f, {t, 0, 0}), {{0, 0, 40}}), t);
  AutopilotAction a = pilot.Decide(WithPickups(Seeing({{0, 0, -40}}, 0.0f, {t, 0, 0}), {{0, 0, 40}}), t);
  EXPECT_EQ(a.pickup, -1);
  EXPECT_EQ(a.target, 0);
  // The prey is 40 m away along z, and slightly more with the drift.
  EXPECT_GT(a.preyDistance, 39.0f);
}

// Runs the pilot as an input source in a live engine, on small scenes put together by the helpers
// below. The helpers use the object names and tags the pilot searches for, so renaming one here
// changes what it can see.
class AutopilotLive : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override {
    // Input was given the address of pilot, a member of this fixture, so it has to let go of it
    // before the fixture is destroyed. This also runs after tests that have not pushed it.
    engine::Input::RemoveSource(&pilot);
    engine::Engine::Reset();
  }
  // Builds a canvas of its own on each call and leaves the counting of presses to the caller,
  // unlike Button below.
  engine::Button* ShownButton(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Image>();
    go->transform().SetParent(&root->transform(), false);
    return go->AddComponent<engine::Button>();
  }
  // The on-screen joystick, bottom left, where nothing covers it.
  engine::Joystick* Joystick() {
    engine::GameObject* go = Node("Joystick");
    go->GetComponent<engine::RectTransform>()->anchoredPosition = {-450, -200};
    go->AddComponent<engine::Image>();
    return go->AddComponent<engine::Joystick>();
  }
  engine::GameObject* Canvas() {
    // Made on first use and then shared by the nodes of a test. Resetting the engine does not
    // clear this pointer, so a test that resets halfway sets it to null itself.
    if (!canvas_) {
      canvas_ = engine::GameObject::Create("Canvas");
      canvas_->AddComponent<engine::RectTransform>();
      canvas_->AddComponent<engine::Canvas>();
    }
    return canvas_;
  }
  engine::GameObject* Node(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    go->transform().SetParent(&(parent ? parent : Canvas())->transform(), false);
    return go;
  }
  // A button with its caption, counting its presses.
  engine::Button* Button(const std::string& name, const std::string& caption = "", engine::GameObject* parent = nullptr) {
    engine::GameObject* go = Node(name, parent);
    // Each in its own spot: the autopilot presses what a touch at the button would reach.
    go->GetComponent<engine::RectTransform>()->anchoredPosition = {-300.0f + 110.0f * float(buttons_++), 250.0f};
    go->AddComponent<engine::Image>();
    engine::Button* b = go->AddComponent<engine::Button>();
    Node("Text", go)->AddComponent<engine::Text>()->text = caption;
    // The name is captured by value, because the press comes long after the argument is gone.
    // Buttons of the same name share one count.
    b->onClick.Add([this, name] { ++presses[name]; });
    return b;
  }
  // Puts the charge count in a child text named "Count" below the button, where ShownCharges finds
  // it.
  engine::Text* Counter(engine::Button* attack, const std::string& text) {
    engine::Text* count = Node("Count", &attack->gameObject())->AddComponent<engine::Text>();
    count->text = text;
    return count;
  }
  // The crocodile at the origin facing +z, the joystick, and a human `ahead` metres in front.
  void Level(float ahead) {
    Joystick();
    engine::GameObject::Create("Player")->setTag("Player");
    engine::GameObject* human = engine::GameObject::Create("Tourist");
    human->setTag("Enemy");
    human->transform().setPosition({0, 0, ahead});
  }
  // The briefing's pop-up with its mission sentence as typed so far.
  engine::Text* Briefing(const std::string& typed) {
    engine::GameObject* popup = Node("MissionObjectivePopUp");
    engine::Text* line = Node("StoryLineTxt", Node("Panel", popup))->AddComponent<engine::Text>();
    line->text = typed;
    // Returned so that a test can go on typing the sentence.
    return line;
  }
  std::map<std::string, int> presses;
  engine::GameObject* canvas_ = nullptr;
  int buttons_ = 0;
  void Run(float seconds) {
    // Adding one half before the cut to an integer rounds to the nearest frame, so a product just
    // below a whole number loses none: 0.3 s gives 18 frames, 0.05 s gives 3 and a sixtieth of a
    // second gives 1.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine::Engine::Get().Frame(1.0f / 60.0f);
  }
  Autopilot pilot;
};

TEST_F(AutopilotLive, ClosesTheBriefingAfterAMomentAndDrivesTheJoystick) {
  engine::Button* start = ShownButton(Autopilot::BriefingButtons().front());
  int presses = 0;
  start->onClick.Add([&] { ++presses; });
  // The sentence is complete and names humans, so the pilot may press the button at once and then
  // looks for the tag "Enemy".
  Briefing("Kill and eat 4 Humans");
  engine::Joystick* stick = Joystick();
  engine::GameObject* croc = engine::GameObject::Create("Player");
  croc->setTag("Player");
  engine::GameObject::Create("Tourist")->setTag("Enemy");
  engine::GameObject::FindWithTag("Enemy")->transform().setPosition({20, 0, 0});

  std::ostringstream out, err;
  // Lets the console step the engine at the same 60 frames per second as Run.
  struct Host : ConsoleHost {
    void Step(int n) override {
      for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(1.0f / 60.0f);
    }
    float frameTime() const override { return 1.0f / 60.0f; }
    std::string Screenshot(const std::string&) override { return "no"; }
  } host;
  Console console(host, out, err);
  console.Register("autopilot", AutopilotCommand(pilot));
  EXPECT_EQ(console.Run("autopilot maybe"), ConsoleStatus::BadCommand);
  ASSERT_EQ(console.Run("autopilot on"), ConsoleStatus::Continue);
  EXPECT_EQ(engine::Input::activeSource(), &pilot);

  Run(0.3f);
  EXPECT_EQ(presses, 0) << "a person needs a moment to react";
  // This brings the total to 0.8 s, so the reaction time must lie between 0.3 and 0.8 s. The
  // remaining frames go to driving the stick.
  Run(0.5f);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(stick->Horizontal(), 1.0f) << "the human is due east: turn right";
  EXPECT_EQ(stick->Vertical(), 0.0f);

  ASSERT_EQ(console.Run("autopilot off"), ConsoleStatus::Continue);
  // Switching off takes the pilot out of the input sources, and the console's own source is the
  // active one again.
  EXPECT_EQ(engine::Input::activeSource(), &console.input());
}

TEST_F(AutopilotLive, FindsTheTaughtButtonByTheDropPointerOrTheCaptionTheBubbleNames) {
  engine::Button* run = Button("RunButton", "RUN");
  engine::Button* grow = Button("SizeButton", "GROW");
  Button("FireAttackButton", "FIRE");
  Button("PauseButton", "II");
  auto* runRect = run->gameObject().GetComponent<engine::RectTransform>();
  auto* growRect = grow->gameObject().GetComponent<engine::RectTransform>();
  // Anchored to the bottom right corner, so the positions are offsets from there. The drop pointer
  // further down uses the same anchor and the same offset as the GROW button, which is how it
  // points at it.
  runRect->SetAnchors({1, 0}, {1, 0});
  runRect->anchoredPosition = {-290, 80};
  growRect->SetAnchors({1, 0}, {1, 0});
  growRect->anchoredPosition = {-420, 70};
  EXPECT_EQ(Autopilot::TaughtButton(), "") << "no lesson showing";

  engine::GameObject* bubble = Node("TutorialPopup");
  engine::Text* said = Node("TutorialPopupText", bubble)->AddComponent<engine::Text>();
  // The caption has to appear as a whole word in capitals. The lower-case "run" in the joystick
  // lesson names no button, "GROWN" does not match GROW, and in the fire lesson "FIRE" counts
  // while the earlier "fire" does not matter.
  const std::pair<const char*, const char*> lessons[] = {
      {"Tap RUN to dash after your prey.", "RunButton"},
      {"Grab the fire pickup, then tap FIRE to burn a prey!", "FireAttackButton"},
      {"Drag the joystick to move, then run to the water.", ""},
      {"Tap GROWN to grow", ""},
  };
  for (const auto& [text, button] : lessons) {
    said->text = text;
    EXPECT_EQ(Autopilot::TaughtButton(), button) << text;
  }

  engine::GameObject* drop = Node("WaterDropTutorial");
  auto* dropRect = drop->GetComponent<engine::RectTransform>();
  dropRect->SetAnchors({1, 0}, {1, 0});
  dropRect->anchoredPosition = {-420, 70};
  said->text = "Tap RUN";
  EXPECT_EQ(Autopilot::TaughtButton(), "SizeButton") << "the pointer wins over the bubble";
  // The pointer still sits on the spot of the hidden button, so the answer falls back to the
  // caption in the bubble, which is RUN.
  grow->gameObject().SetActive(false);
  EXPECT_EQ(Autopilot::TaughtButton(), "RunButton") << "a hidden button is not taught";
}

TEST_F(AutopilotLive, PressesTheButtonTheTutorialTeachesOncePerLesson) {
  Level(30.0f);
  Button("SizeButton", "GROW");
  engine::GameObject* bubble = Node("TutorialPopup");
  Node("TutorialPopupText", bubble)->AddComponent<engine::Text>()->text = "Tap GROW to get bigger";
  engine::Input::PushSource(&pilot);
  Run(0.4f);
  EXPECT_EQ(presses["SizeButton"], 0) << "a moment to read";
  // The bubble keeps showing the same text for these 3 s, so the pilot has to remember that it has
  // already answered this lesson.
  Run(3.0f);
  EXPECT_EQ(presses["SizeButton"], 1) << "once for this lesson";
}

TEST_F(AutopilotLive, RunsWhenTheBarIsFullAndAgainOnlyOnceItHasRefilled) {
  Level(40.0f);
  Button("RunButton", "RUN");
  engine::Image* bar = Node("RunBar")->AddComponent<engine::Image>();
  bar->setFillAmount(0.5f);
  engine::Input::PushSource(&pilot);
  Run(1.0f);
  EXPECT_EQ(presses["RunButton"], 0) << "half a bar is not worth a run";
  bar->setFillAmount(1.0f);
  Run(3.0f);  // the crocodile here never moves, so it backs off once in a while: more time
  ASSERT_EQ(presses["RunButton"], 1);
  // About 50 steps of 3 frames each, some 2.5 s in all. The button stays shown and could be
  // pressed the whole time.
  for (float f = 1.0f; f > 0.02f; f -= 0.02f) {  // running drains the bar
    bar->setFillAmount(f);
    Run(0.05f);
  }
  EXPECT_EQ(presses["RunButton"], 1) << "pressing again would stop the run";
  // The last value set is 0.97, which is 0.02 plus 19 steps of 0.05. The second run must therefore
  // start without the bar reaching exactly 1.
  for (float f = 0.02f; f < 1.0f; f += 0.05f) {  // the game ended the run: the bar refills
    bar->setFillAmount(f);
    Run(0.05f);
  }
  Run(3.0f);
  EXPECT_EQ(presses["RunButton"], 2);
}

TEST_F(AutopilotLive, FiresAChargedAttackOnlyAtPreyInReachAndOnlyTheOneTaught) {
  // The human starts 5 m beyond the attack's reach, so the charges alone must not make the pilot
  // fire.
  Level(Autopilot::kAttackDistance + 5.0f);
  Counter(Button("FireAttackButton", "FIRE"), "2");
  // The text still says "1", but its object is hidden, and a hidden counter reads as 0 charges.
  Counter(Button("ProjectileAttackButton", "SHOT"), "1")->gameObject().SetActive(false);  // no charges
  EXPECT_EQ(Autopilot::ShownCharges("FireAttackButton"), 2);
  EXPECT_EQ(Autopilot::ShownCharges("ProjectileAttackButton"), 0);
  engine::Input::PushSource(&pilot);
  Run(2.0f);
  EXPECT_EQ(presses["FireAttackButton"], 0) << "out of reach";

  engine::GameObject::FindWithTag("Enemy")->transform().setPosition({0, 0, 10});
  Run(1.0f);
  EXPECT_EQ(presses["FireAttackButton"], 1);
  // The counter still shows 2 and the human is still in reach, so what holds the second attack
  // back is the pause between attacks.
  Run(0.5f);
  EXPECT_EQ(presses["FireAttackButton"], 1) << "one attack at a time";

  engine::GameObject* bubble = Node("TutorialPopup");
  Node("TutorialPopupText", bubble)->AddComponent<engine::Text>()->text = "Tap SHOT to hit a prey in range.";
  // Waits until the pause is over, so that nothing but the lesson can keep FIRE from being
  // pressed.
  Run(Autopilot::kAttackPause + 1.0f);
  EXPECT_EQ(presses["FireAttackButton"], 1) << "the lesson is about the other attack";
  EXPECT_EQ(presses["ProjectileAttackButton"], 0) << "which has no charge";
}

TEST_F(AutopilotLive, GoesOnFromTheCompleteScreenAndTriesAgainAfterALoss) {
  engine::GameObject* complete = Node("LevelComplete");
  Button("Next", "NEXT", complete);
  Button("Retry", "RETRY", complete);
  engine::Input::PushSource(&pilot);
  Run(1.0f);
  EXPECT_EQ(presses["Next"], 1);
  EXPECT_EQ(presses["Retry"], 0);
  // Hidden before the next screen is built, so that one result screen is shown at a time.
  complete->SetActive(false);

  // This is the first loss, so Retry comes before Skip. Both Retry buttons count under one name,
  // and the check for 0 above is what ties the 1 below to this screen.
  engine::GameObject* fail = Node("LevelFail");
  Button("Retry", "RETRY", fail);
  Button("Skip", "SKIP", fail);
  Run(1.0f);
  EXPECT_EQ(presses["Retry"], 1);
  EXPECT_EQ(presses["Skip"], 0);
}

struct StepHost : ConsoleHost {
  void Step(int n) override {
    // Stops as soon as a quit is requested, so a long run command ends on the frame in which the
    // demo finishes.
    for (int i = 0; i < n && !engine::Engine::Get().quitRequested; ++i) engine::Engine::Get().Frame(1.0f / 60.0f);
  }
  float frameTime() const override { return 1.0f / 60.0f; }
  std::string Screenshot(const std::string&) override { return "no"; }
};

TEST_F(AutopilotLive, DemoPrintsALinePerLevelRetriesALossAndEndsWithASummary) {
  StepHost host;
  // The progress lines go to a stream of their own, apart from the console's replies, so that they
  // can be parsed as JSON.
  std::ostringstream out, lines, err;
  Console console(host, out, err);
  console.Register("demo", DemoCommand(pilot, lines));
  // The command refuses a count that is absent, zero or a word, a second argument of 4 or 0, a
  // third argument, and anything after off.
  for (const char* bad : {"demo", "demo 0", "demo two", "demo 2 4", "demo 2 0", "demo 2 1 1", "demo off 1"})
    EXPECT_EQ(console.Run(bad), ConsoleStatus::BadCommand) << bad;
  auto read = [&] {
    std::vector<nlohmann::json> got;
    std::istringstream in(lines.str());
    for (std::string line; std::getline(in, line);) got.push_back(nlohmann::json::parse(line));
    return got;
  };
  ASSERT_EQ(console.Run("demo 2"), ConsoleStatus::Continue);
  EXPECT_EQ(engine::Input::activeSource(), &pilot);

  engine::GameObject* complete = Node("LevelComplete");
  Node("Star1", complete);
  Node("Star2", complete);
  // Two of the three stars are shown, which is where the rating of 2 in the first line comes from.
  Node("Star3", complete)->SetActive(false);
  Run(0.5f);
  // Hiding the screen ends the first level. When it is shown again it counts as the next level,
  // while staying on the screen for many frames counts once.
  complete->SetActive(false);
  Run(0.5f);
  EXPECT_FALSE(engine::Engine::Get().quitRequested) << "one of two through";
  complete->SetActive(true);
  console.Run("run 60");
  EXPECT_TRUE(engine::Engine::Get().quitRequested) << "two through: the demo is over";

  std::vector<nlohmann::json> got = read();
  // One line for each of the two levels, then the summary.
  ASSERT_EQ(got.size(), 3u) << lines.str();
  EXPECT_EQ(got[0]["demo"], 1);
  EXPECT_EQ(got[0]["result"], "complete");
  EXPECT_EQ(got[0]["attempts"], 1);
  EXPECT_EQ(got[0]["stars"], 2);
  for (const char* key : {"episode", "level", "time", "coins", "lowestHealth", "lowestClearance"})
    EXPECT_TRUE(got[0].contains(key)) << key;
  EXPECT_EQ(got[1]["demo"], 2);
  EXPECT_EQ(got[2]["summary"], true);
  EXPECT_EQ(got[2]["won"], 2);
  EXPECT_EQ(got[2]["wonFirstTry"], 2);
  EXPECT_EQ(got[2]["skipped"], 0);

  // A loss is no line of its own: the level is tried again, and after the last retry skipped.
  engine::Engine::Get().quitRequested = false;
  complete->SetActive(false);
  lines.str("");
  DemoWatcher::AddLineField("extra", [] { return nlohmann::json("added"); });
  ASSERT_EQ(console.Run("demo 1"), ConsoleStatus::Continue);
  engine::GameObject* fail = Node("LevelFail");
  // The screen has no buttons here, so what counts as an attempt is the screen appearing, not a
  // press of Retry. After the last allowed retry one more loss gives up the level, and its line
  // and the summary arrive together: 0 lines before that, then 2.
  for (int attempt = 1; attempt <= Autopilot::kRetries + 1; ++attempt) {
    fail->SetActive(true);
    Run(0.2f);
    fail->SetActive(false);
    Run(0.2f);
    EXPECT_EQ(read().size(), attempt <= Autopilot::kRetries ? 0u : 2u) << "attempt " << attempt;
  }
  EXPECT_TRUE(engine::Engine::Get().quitRequested) << "the skipped level was the one to play";
  got = read();
  ASSERT_EQ(got.size(), 2u) << lines.str();
  EXPECT_EQ(got[0]["result"], "skipped");
  EXPECT_EQ(got[0]["attempts"], Autopilot::kRetries + 1);
  EXPECT_EQ(got[0]["stars"], 0);
  EXPECT_EQ(got[0]["extra"], "added");
  EXPECT_EQ(got[1]["skipped"], 1);
  EXPECT_EQ(got[1]["won"], 0);
  engine::Engine::Get().quitRequested = false;
  ASSERT_EQ(console.Run("demo off"), ConsoleStatus::Continue);
  EXPECT_NE(engine::Input::activeSource(), &pilot);
  engine::Input::RemoveSource(&console.input());
}

TEST(AutopilotReading, TheMissionSentenceNamesThePrey) {
  // "Enemy" is the tag for humans and also the fallback: the empty sentence and the misspelt
  // "Animalsss" both give it. Singular and plural of the animal word give "Animal".
  const std::pair<const char*, const char*> cases[] = {
      {"Kill and eat 5 Animals", "Animal"},  {"Compete and Kill 1 Animal", "Animal"},
      {"Kill and eat 17 Humans", "Enemy"},   {"Kill and eat 1 Human", "Enemy"},
      {"", "Enemy"},                         {"Kill and eat 3 Animalsss", "Enemy"},
  };
  for (const auto& [sentence, tag] : cases) EXPECT_EQ(Autopilot::PreyTagFor(sentence), tag) << sentence;
}

// It waits for the sentence to be typed out, starts, and hunts what it named: an animal to the
// east, a human to the west.
TEST_F(AutopilotLive, ReadsTheBriefingToTheEndAndHuntsThePreyItNames) {
  for (const char* kind : {"Animal", "Human"}) {
    // The second round starts from a clean engine, but the fixture's own members outlive that, so
    // the canvas pointer, the counts and the button position are set back by hand.
    SetUp();
    canvas_ = nullptr;
    presses.clear();
    buttons_ = 0;
    Button(Autopilot::BriefingButtons().front(), "START");
    // Typed up to just before the prey word, so there is nothing yet to tell animals from humans.
    engine::Text* typed = Briefing("Kill and eat 5 ");
    engine::Joystick* stick = Joystick();
    engine::GameObject::Create("Player")->setTag("Player");
    engine::GameObject* deer = engine::GameObject::Create("Deer");
    deer->setTag("Animal");
    deer->transform().setPosition({20, 0, 0});
    engine::GameObject* tourist = engine::GameObject::Create("Tourist");
    tourist->setTag("Enemy");
    tourist->transform().setPosition({-20, 0, 0});
    pilot.Reset();
    engine::Input::PushSource(&pilot);
    // Far longer than the reaction time in the briefing test above, so a press held back for 2 s
    // shows waiting for the sentence and not slowness.
    Run(2.0f);
    EXPECT_EQ(presses[Autopilot::BriefingButtons().front()], 0) << kind << ": still typing";
    typed->text += std::string(kind) + "s";
    Run(1.0f);
    EXPECT_EQ(presses[Autopilot::BriefingButtons().front()], 1) << kind;
    // The button's handler here merely counts, so the test closes the briefing in its place.
    engine::GameObject::Find("MissionObjectivePopUp")->SetActive(false);
    engine::GameObject::Find(Autopilot::BriefingButtons().front())->SetActive(false);
    Run(0.1f);
    // Both are 20 m away, one on each side, so distance cannot decide: the stick goes right for
    // the deer and left for the tourist according to the tag read from the sentence.
    EXPECT_EQ(stick->Horizontal(), std::string(kind) == "Animal" ? 1.0f : -1.0f) << kind;
    engine::Input::RemoveSource(&pilot);
  }
}

// A lost level: "Retry" twice, then "Skip"; a won level without "Next": home after a moment.
// Either way it then goes through the menus to the level after: play, its mode, the level, play.
TEST_F(AutopilotLive, RetriesTwiceThenSkipsAndGoesThroughTheMenusToTheNextLevel) {
  struct Case {
    const char* screen;
    std::vector<std::string> buttons;  // on the result screen
    int episode;
    int showings;                        // the screen comes back after each press but the last
    std::map<std::string, int> pressed;  // on the result screen
  };
  // The lost level has all three buttons, and three showings bring two retries and one skip. The
  // won level lacks "Next", so home is the way on, and Retry must stay untouched.
  const Case cases[] = {
      {"LevelFail", {"Retry", "Skip", "btnHome"}, 1, 3, {{"Retry", 2}, {"Skip", 1}, {"btnHome", 0}}},
      {"LevelComplete", {"Retry", "btnHome"}, 2, 1, {{"Retry", 0}, {"btnHome", 1}}},
  };
  for (const Case& c : cases) {
    SetUp();
    canvas_ = nullptr;
    presses.clear();
    buttons_ = 0;
    engine::GameObject* screen = Node(c.screen);
    for (const std::string& b : c.buttons) Button(b, "", screen);
    pilot.Reset();
    // The pilot is told it stands at level 4, so both cases have to lead to level 5 of the same
    // episode.
    pilot.SetPlace(c.episode, 4);
    engine::Input::PushSource(&pilot);
    for (int shown = 0; shown < c.showings; ++shown) {
      screen->SetActive(true);
      int before = 0;
      for (const auto& [button, n] : presses) before += n;
      // Steps one frame at a time, for 6 s at most, and stops at the first new press. The screen
      // is then hidden before the pilot could press a second time on the same showing.
      for (int frame = 0; frame < 6 * 60; ++frame) {
        Run(1.0f / 60.0f);
        int now = 0;
        for (const auto& [button, n] : presses) now += n;
        if (now > before) break;
      }
      screen->SetActive(false);
      // Gives the pilot a few frames without the screen, so that the next showing counts as a new
      // result.
      Run(0.1f);
    }
    // Reading an absent name from the map yields 0, so a button that was not pressed needs no
    // entry.
    for (const auto& [button, n] : c.pressed) EXPECT_EQ(presses[button], n) << c.screen << " " << button;
    screen->SetActive(false);
    const std::string mode = Autopilot::ModeButton(c.episode), level = Autopilot::LevelButton(5);
    for (const std::string& next : {std::string("Play"), mode, level, std::string("btn_Play")}) {
      // Made when its turn comes and hidden after its press, so the pilot meets the menus one by
      // one, as it would when each opens the next.
      engine::Button* b = Button(next);
      Run(1.0f);
      EXPECT_EQ(presses[next], 1) << c.screen << ": " << next;
      b->gameObject().SetActive(false);
    }
    EXPECT_EQ(pilot.episode(), c.episode);
    // Skipping a lost level and leaving a won one both move the pilot's place from 4 to 5.
    EXPECT_EQ(pilot.level(), 5);
    engine::Input::RemoveSource(&pilot);
  }
}

}  // namespace
}  // namespace app
