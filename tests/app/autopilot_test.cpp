// The autopilot's choices: where it steers for what it sees, when it bites, how it gets
// unstuck, that it presses a shown button only after a moment, and its console switch.
#include "app/console/autopilot.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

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
    Autopilot pilot;
    AutopilotAction a = pilot.Decide(c.view, 0.0f);
    EXPECT_NEAR(a.stick.x, c.stick.x, 1e-3f) << c.what;
    EXPECT_NEAR(a.stick.y, c.stick.y, 1e-3f) << c.what;
    EXPECT_EQ(a.bite, c.bite) << c.what;
  }
}

TEST(AutopilotDecide, LeavesTheStickAloneWithoutHudPlayerOrPrey) {
  Autopilot pilot;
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
  for (; t < Autopilot::kStuckWindow + 0.1f; t += 0.1f) EXPECT_EQ(pilot.Decide(v, t).stick.y, 1.0f);
  AutopilotAction back = pilot.Decide(v, t);
  EXPECT_EQ(back.stick.y, -1.0f) << "stuck against something: reverse";
  const float firstTurn = back.stick.x;
  t += Autopilot::kBackOffSeconds;
  EXPECT_EQ(pilot.Decide(v, t).stick.y, 1.0f) << "then try again";
  for (float end = t + Autopilot::kStuckWindow + 0.1f; t < end; t += 0.1f) pilot.Decide(v, t);
  AutopilotAction again = pilot.Decide(v, t);
  EXPECT_EQ(again.stick.y, -1.0f);
  EXPECT_EQ(again.stick.x, -firstTurn);

  Autopilot moving;
  for (float s = 0.0f; s < 5.0f; s += 0.1f) {
    AutopilotView w = Seeing({{0, 0, 60}}, 0.0f, {0, 0, 5.0f * s});
    EXPECT_EQ(moving.Decide(w, s).stick.y, 1.0f) << "getting somewhere at " << s;
  }
}

class AutopilotLive : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override {
    engine::Input::RemoveSource(&pilot);
    engine::Engine::Reset();
  }
  engine::Button* ShownButton(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    go->transform().SetParent(&root->transform(), false);
    return go->AddComponent<engine::Button>();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine::Engine::Get().Frame(1.0f / 60.0f);
  }
  Autopilot pilot;
};

TEST_F(AutopilotLive, ClosesTheBriefingAfterAMomentAndDrivesTheJoystick) {
  engine::Button* start = ShownButton(Autopilot::BriefingButtons().front());
  int presses = 0;
  start->onClick.Add([&] { ++presses; });
  engine::Joystick* stick = engine::GameObject::Create("Joystick")->AddComponent<engine::Joystick>();
  engine::GameObject* croc = engine::GameObject::Create("Player");
  croc->setTag("Player");
  engine::GameObject::Create("Tourist")->setTag("Enemy");
  engine::GameObject::FindWithTag("Enemy")->transform().setPosition({20, 0, 0});

  std::ostringstream out, err;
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
  Run(0.5f);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(stick->Horizontal(), 1.0f) << "the human is due east: turn right";
  EXPECT_EQ(stick->Vertical(), 0.0f);

  ASSERT_EQ(console.Run("autopilot off"), ConsoleStatus::Continue);
  EXPECT_EQ(engine::Input::activeSource(), &console.input());
}

}  // namespace
}  // namespace app
