// The closed, solid map on the real coast: running north on land and swimming south out to sea
// both end at the map's rim, on the ground; and the seed-2 demo through the tutorial into career
// level 5, whose crocodile once stepped over the water's edge, ate there and then fell out of
// the world, keeps it on the ground all the way; and the machetes that massacre guards drop when
// eaten land on the ground, where one once fell through it. Each run is a child process of its
// own, so the game's static state starts fresh and the runs go side by side.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/autopilot.h"
#include "app/console/console.h"
#include "app/console/demo.h"
#include "content/content.h"
#include "content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/inspector.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "game/core/UserPrefs.h"
#include "game/core/WorldGuard.h"
#include "game/npc/UnicornController.h"
#include "game/ui/LevelStart.h"
#include "tests/game/core/TempDataFolder.h"

namespace {

using nlohmann::json;

constexpr float kDt = 1.0f / 60.0f;

class FixedHost : public app::ConsoleHost {
 public:
  void Step(int n) override {
    for (int i = 0; i < n && !engine::Engine::Get().quitRequested; ++i) {
      engine::Engine::Get().Frame(frameTime());
      if (onFrame) onFrame();
    }
  }
  float frameTime() const override { return kDt; }
  std::string Screenshot(const std::string&) override { return "no screen here"; }
  std::function<void()> onFrame;
};

// The game headless from a fresh data folder, with the console, the autopilot and the demo; it
// keeps the crocodile's lowest clearance above the ground or sea over every frame.
class Game {
 public:
  explicit Game(uint64_t seed) {
    engine::Random::InitState(seed);
    engine::Log::StartCapture();
    app::RegisterBuiltinTopics();
    content::RegisterAll();
    content::ApplySettings(R"({"ads": {"appOpen": false}})");  // keeps the timings free of app-open ads
    console_ = std::make_unique<app::Console>(host_, out_, err_);
    console_->Register("demo", app::DemoCommand(pilot_, out_));
    console_->Register("autopilot", app::AutopilotCommand(pilot_));
    host_.onFrame = [this] {
      const game::WorldGuard* guard = game::WorldGuard::Instance.get();
      engine::GameObject* croc = engine::GameObject::FindWithTag("Player");
      if (guard && croc) lowest_ = std::min(lowest_, guard->Clearance(*croc));
    };
    engine::SceneManager::LoadNow(0);
  }
  ~Game() {
    engine::Input::RemoveSource(&pilot_);
    engine::Input::RemoveSource(&console_->input());
  }
  std::string Do(const std::string& script) {
    app::ConsoleStatus s = console_->Run(script);
    return s == app::ConsoleStatus::Continue || s == app::ConsoleStatus::Quit ? "" : script + ": " + err_.str();
  }
  bool StartLevel(int episode, int level) {
    if (!StepUntilScene(1)) return false;
    game::UserPrefs::isTutorialFinished = true;
    game::UserPrefs::tutorialLevel = 2;
    game::UserPrefs::unlockLevelsArrays[0] = 24;
    game::UserPrefs::Save();
    game::StartLevel(episode, level);
    return StepUntilScene(2);
  }
  bool StepUntilScene(int index) {
    for (int i = 0; i < 600; ++i) {
      if (engine::SceneManager::GetActiveScene().buildIndex == index) return true;
      host_.Step(1);
    }
    return false;
  }
  float lowest() const { return lowest_; }
  std::string printed() const { return out_.str(); }

 private:
  game::testing::TempDataFolder data_;
  FixedHost host_;
  std::ostringstream out_, err_;
  std::unique_ptr<app::Console> console_;
  app::Autopilot pilot_;
  float lowest_ = 1e9f;
};

int GuardLines() {
  int n = 0;
  for (const auto& line : engine::Log::Captured()) n += line.text.rfind("WorldGuard: ", 0) == 0;
  return n;
}

struct Child {
  pid_t pid = -1;
  int fd = -1;
};

Child Launch(const std::function<json()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string answer = body().dump();
    for (size_t done = 0; done < answer.size();) {
      ssize_t n = write(fds[1], answer.data() + done, answer.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

json Collect(const Child& c) {
  if (c.pid < 0) return {{"crashed", true}};
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(c.fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(c.fd);
  int status = 0;
  waitpid(c.pid, &status, 0);
  json j = json::parse(text, nullptr, false);
  return j.is_object() ? j : json{{"crashed", true}};
}

// Drives the crocodile from a level's start with the console and says where it ended.
json Drive(int level, const std::string& script) {
  Game game(1);
  if (!game.StartLevel(1, level)) return {{"error", "the level did not start"}};
  if (std::string e = game.Do(script); !e.empty()) return {{"error", e}};
  return {{"player", engine::Inspector::Print("player")}, {"lowest", game.lowest()}, {"guardLines", GuardLines()}};
}

TEST(WorldEdges, RunningNorthAndSwimmingSouthEndAtTheRimOnTheGround) {
  struct Case {
    const char* what;
    int level;
    const char* script;
    bool onWater;
  };
  const Case cases[] = {
      // Level 6 starts inland facing 38 degrees: turn to face north, run.
      {"the north run", 6, "run 5; click btn_StartMission; stick -1 0; run 0.738; stick 0 1; click RunButton; run 17",
       false},
      // Level 3 starts on the beach facing 252 degrees: turn to face south, swim out.
      {"the south swim", 3, "run 5; click btn_StartMission; stick -1 0; run 1.4; stick 0 1; run 40", true},
  };
  std::vector<Child> children;
  for (const Case& c : cases) children.push_back(Launch([&c] { return Drive(c.level, c.script); }));
  for (size_t i = 0; i < children.size(); ++i) {
    const Case& c = cases[i];
    json r = Collect(children[i]);
    ASSERT_FALSE(r.contains("crashed")) << c.what;
    ASSERT_FALSE(r.contains("error")) << c.what << ": " << r["error"];
    const json& at = r["player"]["position"];
    EXPECT_LE(std::fabs(at[0].get<double>()), 150.0) << c.what << ": " << r.dump();
    EXPECT_LE(std::fabs(at[2].get<double>()), 150.0) << c.what << ": " << r.dump();
    EXPECT_GT(std::fabs(at[2].get<double>()), 145.0) << c.what << ": it went all the way to the rim";
    EXPECT_EQ(r["player"]["OnWater"], c.onWater) << c.what;
    EXPECT_GT(r["lowest"].get<double>(), -0.5) << c.what << ": on the ground or the sea the whole way";
    EXPECT_EQ(r["guardLines"], 0) << c.what << ": the rim held it, nothing had to put it back";
  }
}

json EdgeEat() {
  Game game(2);
  if (!game.StepUntilScene(1)) return {{"error", "no menu"}};
  if (std::string e = game.Do("run 3; click Play; demo 6; run 600"); !e.empty()) return {{"error", e}};
  json lines = json::array();
  std::istringstream printed(game.printed());
  for (std::string line; std::getline(printed, line);)
    if (json j = json::parse(line, nullptr, false); j.is_object() && j.contains("demo")) lines.push_back(j);
  return {{"lines", lines}, {"lowest", game.lowest()}};
}

TEST(WorldEdges, TheSeed2DemoKeepsTheCrocodileOnTheGroundThroughLevel5) {
  json r = Collect(Launch(EdgeEat));
  ASSERT_FALSE(r.contains("crashed"));
  ASSERT_FALSE(r.contains("error")) << r["error"];
  ASSERT_EQ(r["lines"].size(), 6u) << r.dump();
  EXPECT_EQ(r["lines"][5]["level"], 5);
  for (const json& line : r["lines"]) EXPECT_EQ(line["result"], "complete") << line.dump();
  EXPECT_GT(r["lowest"].get<double>(), -0.5) << "on the ground or the sea in every level";
}

// A massacre level with the autopilot until the first guard it eats has thrown his machete, and
// three seconds more for it to land.
json ThrownWeapon(int seed, int level) {
  Game game(seed);
  if (!game.StartLevel(2, level)) return {{"error", "the level did not start"}};
  std::vector<engine::Ref<engine::GameObject>> weapons;
  for (auto* guard : engine::GameObject::FindObjectsOfType<game::UnicornController>(true))
    if (guard->isWeapon) weapons.emplace_back(guard->weapon.get());
  if (std::string e = game.Do("autopilot on"); !e.empty()) return {{"error", e}};
  int thrown = 0;
  for (int step = 0; step < 180 && thrown == 0; ++step) {
    game.Do("run 0.5");
    for (const auto& w : weapons) thrown += w && !w->transform().parent();
  }
  game.Do("run 3");
  int putBack = 0;
  for (const auto& line : engine::Log::Captured()) putBack += line.text.rfind("WorldGuard: Machete", 0) == 0;
  return {{"thrown", thrown}, {"putBack", putBack}};
}

// Seeds and levels where the machete once fell through the ground.
TEST(WorldEdges, AThrownMacheteLandsOnTheGround) {
  const std::pair<int, int> runs[] = {{1, 5}, {2, 5}};
  std::vector<Child> children;
  for (auto [seed, level] : runs) children.push_back(Launch([=] { return ThrownWeapon(seed, level); }));
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE("seed " + std::to_string(runs[i].first) + ", level " + std::to_string(runs[i].second));
    json r = Collect(children[i]);
    ASSERT_FALSE(r.contains("crashed"));
    ASSERT_FALSE(r.contains("error")) << r["error"];
    EXPECT_GE(r["thrown"], 1) << "a guard was eaten";
    EXPECT_EQ(r["putBack"], 0) << "no machete fell through the ground";
  }
}

}  // namespace
