// The crocodile on the real coast, driven by the console's stick once the mission briefing is
// closed: career level 4 from its start point — straight ahead at walking speed, turning on
// the spot, and a walk down the beach into the sea and back out with the follow camera
// keeping behind; and the stick held behind the open briefing, which takes it as a touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/console.h"
#include "content/content.h"
#include "content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/inspector.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "game/fx/Billboard.h"
#include "game/player/Player1.h"
#include "game/player/PlayerController.h"
#include "game/ui/LevelStart.h"
#include "tests/game/core/TempDataFolder.h"

namespace {

using nlohmann::json;

class Host final : public app::ConsoleHost {
 public:
  void Step(int frames) override {
    for (int i = 0; i < frames && !engine::Engine::Get().quitRequested; ++i) engine::Engine::Get().Frame(frameTime());
  }
  float frameTime() const override { return 1.0f / 60.0f; }
  std::string Screenshot(const std::string&) override { return "no screen"; }
};

class PlayerOnTheCoast : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::InitState(1);
    app::RegisterBuiltinTopics();
    content::RegisterAll();
    content::ApplySettings(R"({"ads": {"appOpen": false}})");  // keeps the timings free of app-open ads
    engine::SceneManager::LoadNow(0);
    ASSERT_TRUE(StepUntilScene(1));
    game::StartLevel(1, 4);
    ASSERT_TRUE(StepUntilScene(2));
  }
  void TearDown() override { engine::Engine::Reset(); }

  bool StepUntilScene(int index) {
    for (int i = 0; i < 600; ++i) {
      if (engine::SceneManager::GetActiveScene().buildIndex == index) return true;
      host.Step(1);
    }
    return false;
  }
  // Runs console commands; the script's own `expect`s must hold.
  void Script(const std::string& s) {
    EXPECT_EQ(console.Run(s), app::ConsoleStatus::Continue) << s << "\n" << out.str() << err.str();
  }
  json Player() const { return engine::Inspector::Print("player"); }
  static float Flat(const json& a, const json& b) {
    return std::hypot(b["position"][0].get<float>() - a["position"][0].get<float>(),
                      b["position"][2].get<float>() - a["position"][2].get<float>());
  }
  float CameraLag() const {
    json cam = engine::Inspector::Print("objects", "MainCamera")["objects"][0];
    float d = cam["yaw"].get<float>() - Player()["yaw"].get<float>();
    return std::fabs(std::remainder(d, 360.0f));
  }

  game::testing::TempDataFolder data;
  Host host;
  std::ostringstream out, err;
  app::Console console{host, out, err};
};

TEST_F(PlayerOnTheCoast, TheStickDrivesAtWalkingSpeedAndTurnsOnTheSpot) {
  Script("run 5; click btn_StartMission; stick 0 1; run 1");
  json a = Player();
  Script("run 3");
  json b = Player();
  EXPECT_NEAR(Flat(a, b) / 3.0f, game::Player1::kWalkSpeed, 0.5f);
  EXPECT_TRUE(b["isWalking"].get<bool>());
  Script("stick 1 0; run 0.1");
  json c = Player();
  Script("run 2");
  json d = Player();
  float turned = std::remainder(d["yaw"].get<float>() - c["yaw"].get<float>(), 360.0f);
  EXPECT_NEAR(turned / 2.0f, 51.5f, 1.0f);
  EXPECT_LT(Flat(c, d), 0.05f);
  EXPECT_FALSE(d["isWalking"].get<bool>());
}

TEST_F(PlayerOnTheCoast, ABeachWalkIntoTheSeaSwimsAndComesBackOutWalking) {
  // Level 4 starts facing 256 degrees on the beach; the sea lies south (yaw 180).
  Script("run 5; click btn_StartMission; expect player.OnWater == false; stick -1 0; run 1.476; stick 0 1; run 8");
  Script("expect player.OnWater == true; expect player.isSwimming == true; expect player.GoDown == false");
  EXPECT_LT(CameraLag(), 5.0f) << "behind the crocodile";
  Script("stick 1 0; run 1.748; stick 0 0");  // a 90 degree turn
  EXPECT_GT(CameraLag(), 10.0f) << "the view trails the turn";
  Script("run 1");
  EXPECT_LT(CameraLag(), 2.0f) << "and has swung round within a second";
  Script("stick 1 0; run 1.748; stick 0 1; run 8");
  Script("expect player.OnWater == false; expect player.isWalking == true; expect player.Water1 == true");
}

// A drag over the free screen turns the view round the crocodile, which stays in sight.
TEST_F(PlayerOnTheCoast, DragsTurnTheViewRoundTheCrocodileAndKeepItInSight) {
  engine::Screen::SetSize(1280, 720);
  struct DragCase {
    const char* what;
    const char* drag;
  };
  const DragCase cases[] = {
      {"a short drag right", "drag 640 600 760 600 0.5"},
      {"a long drag left", "drag 1000 500 200 500 1"},
      {"a drag down", "drag 640 650 660 400 0.5"},
      {"a drag up, then right again", "drag 640 400 660 650 0.5; drag 300 600 1200 600 1"},
  };
  Script("run 5; click btn_StartMission; run 1");
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script(std::string(c.drag) + "; run 1.5");
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const json p = Player()["position"];
    const engine::Vector3 croc(p[0].get<float>(), p[1].get<float>() + 0.5f, p[2].get<float>());
    const engine::Vector3 seen = cam->WorldToScreenPoint(croc);
    EXPECT_GT(seen.z, 5.0f) << "in front of the camera";
    EXPECT_GT(seen.x, 0.0f);
    EXPECT_LT(seen.x, 1280.0f);
    EXPECT_GT(seen.y, 0.0f);
    EXPECT_LT(seen.y, 720.0f);
  }
}

// FIND marks the prey in range; a tap on a marker over a human on the beach sends the
// crocodile after that human, with the stick left alone.
TEST_F(PlayerOnTheCoast, ATapOnAMarkerOnTheBeachSendsTheCrocodileAfterItsPrey) {
  engine::Screen::SetSize(1280, 720);
  Script("run 5; click btn_StartMission; run 1; click SearchButton; run 0.5");
  const engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  engine::Transform* owner = nullptr;
  engine::Vector3 tapAt{0.0f};
  for (game::Billboard* marker : engine::GameObject::FindObjectsOfType<game::Billboard>()) {
    engine::Transform* image = marker->transform().Find("TargetImage");
    if (!image || !marker->transform().parent()) continue;
    const engine::Vector3 p = cam->WorldToScreenPoint(image->position());
    // Clear of the HUD's corners, in front of the camera.
    if (p.z > 0.0f && p.x > 400.0f && p.x < 900.0f && p.y > 300.0f && p.y < 700.0f) {
      owner = marker->transform().parent();
      tapAt = p;
      break;
    }
  }
  ASSERT_NE(owner, nullptr) << "a marked prey in view";
  ASSERT_TRUE(owner->gameObject().CompareTag("Enemy"));
  const auto flatToPrey = [&] {
    const json p = Player()["position"];
    return std::hypot(owner->position().x - p[0].get<float>(), owner->position().z - p[2].get<float>());
  };
  const float before = flatToPrey();
  Script("tap " + std::to_string(tapAt.x) + " " + std::to_string(tapAt.y) + "; run 1");
  auto* croc = engine::GameObject::FindWithTag("Player")->GetComponent<game::PlayerController>();
  EXPECT_TRUE(croc->isFollowTarget);
  EXPECT_EQ(croc->targetToFollow.get(), owner);
  EXPECT_LT(flatToPrey(), before - 3.0f) << "on its way";
}

// Walking over the beach leaves prints behind at the feet, which stay where they were pressed.
TEST_F(PlayerOnTheCoast, AWalkOnTheBeachLeavesATrailOfFootprints) {
  Script("run 5; click btn_StartMission; stick 0 1; run 2.5");
  engine::Transform& croc = engine::GameObject::FindWithTag("Player")->transform();
  std::vector<engine::Vector3> prints;
  for (const char* foot : {"FootPrintFrontLeft", "FootPrintFrontRight", "FootPrintRearLeft", "FootPrintRearRight"}) {
    engine::Transform* t = croc.Find(foot);
    ASSERT_NE(t, nullptr) << foot;
    const auto* emitter = t->gameObject().GetComponent<engine::ParticleSystem>();
    ASSERT_NE(emitter, nullptr) << foot;
    for (const engine::Particle& p : emitter->particles()) prints.push_back(emitter->WorldPosition(p));
  }
  ASSERT_GE(prints.size(), 8u) << "several steps of all four feet";
  float trail = 0.0f;
  for (const engine::Vector3& p : prints) {
    EXPECT_LT(std::fabs(p.y - croc.position().y), 0.5f) << "on the ground";
    trail = std::max(trail, std::hypot(p.x - croc.position().x, p.z - croc.position().z));
  }
  EXPECT_GT(trail, 4.0f) << "the older prints lie behind, where they were pressed";
}

TEST_F(PlayerOnTheCoast, TheStickWaitsBehindTheMissionBriefingAsATouchWould) {
  Script("run 2");
  ASSERT_EQ(engine::Inspector::Print("menus")["subMenus"], json::array({"Storyline"}));
  json start = Player();
  Script("stick 0 1; run 3");
  EXPECT_LT(Flat(start, Player()), 0.01f) << "the briefing takes the touch, so it takes the stick";
  Script("click btn_StartMission; run 1");
  EXPECT_GT(Flat(start, Player()), 1.0f) << "the stick held all along takes effect once it is gone";
}

}  // namespace
