// A level from start to result screen, as a player sees it: the autopilot through the tutorial
// of career levels 0 to 2 from a fresh profile, the autopilot winning career level 4 in at least
// 9 of 10 seeds, a crocodile left alone starving after 100 s, and the HUD's pause. Every run is
// a child process of its own, so the game's static state starts fresh and runs go side by side;
// a child answers with a JSON object of what it saw.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/autopilot.h"
#include "app/console/console.h"
#include "content/content.h"
#include "content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/inspector.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/services/analytics.h"
#include "engine/ui/event_system.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/hunting/NPCDetectionManager.h"
#include "game/ui/LevelStart.h"
#include "tests/game/core/TempDataFolder.h"

namespace {

using nlohmann::json;

// Game time advances by this fixed step whatever the wall clock does, and StepUntil turns its
// limits into frame counts with it: 10 s is about 600 frames, 600 s about 36000.
constexpr float kDt = 1.0f / 60.0f;
// Build indices as SceneManager reports them. The game is started at scene 0 and has to arrive at
// the menu by itself before a level can be started.
constexpr int kMenuScene = 1, kPlayScene = 2;

// Ties the console to the same fixed step as the tests' own loops, because Game::Frame goes
// through this host too. There is no window, so a screenshot request gets a plain text answer.
class FixedHost : public app::ConsoleHost {
 public:
  void Step(int n) override {
    // Once a quit is requested no further frame runs, so a StepUntil still looping then counts
    // down its limit without game time moving.
    for (int i = 0; i < n && !engine::Engine::Get().quitRequested; ++i) engine::Engine::Get().Frame(frameTime());
  }
  float frameTime() const override { return kDt; }
  std::string Screenshot(const std::string&) override { return "no screen here"; }
};

// The game in this process, headless, from a fresh data folder, with the console and autopilot.
class Game {
 public:
  // The data folder is a member, so it is in place before this body runs. The random generator is
  // seeded ahead of content registration and the first scene load, so whatever those draw depends
  // on the seed as well.
  explicit Game(uint64_t seed) {
    engine::Analytics::Reset();  // else the events go on to the folder of an earlier test in the process
    engine::Random::InitState(seed);
    app::RegisterBuiltinTopics();
    content::RegisterAll();
    content::ApplySettings(R"({"ads": {"appOpen": false}})");  // keeps the timings free of app-open ads
    console_ = std::make_unique<app::Console>(host_, out_, err_);
    console_->Register("autopilot", app::AutopilotCommand(pilot_));
    engine::SceneManager::LoadNow(0);
  }
  // The input system was handed pointers to members of this object. They are taken out here,
  // before the members are destroyed, so it is not left pointing at dead sources.
  ~Game() {
    engine::Input::RemoveSource(&pilot_);
    engine::Input::RemoveSource(&console_->input());
  }
  // Runs console commands; "" or what went wrong.
  std::string Do(const std::string& script) {
    // Success is an empty string, so callers can test the result and return it as their "error" in
    // one line. The two streams are not cleared between calls, so a failure message also carries
    // what earlier scripts printed.
    app::ConsoleStatus s = console_->Run(script);
    return s == app::ConsoleStatus::Continue ? "" : script + ": " + err_.str() + out_.str();
  }
  void Frame() { host_.Step(1); }
  // The condition is checked before each frame and once more after the last one. One that already
  // holds costs no frame, and one that becomes true in the final frame still counts. It may run
  // thousands of times, so any state it keeps must allow for that.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool StepUntilScene(int index) {
    return StepUntil([&] { return engine::SceneManager::GetActiveScene().buildIndex == index; }, 10.0f);
  }
  // Waits for the menu first, because loading scene 0 in the constructor does not yet mean the
  // menu is up. Each of the two waits has its own 10 s limit, and false means that one of them ran
  // out.
  bool StartLevel(int episode, int level) {
    if (!StepUntilScene(kMenuScene)) return false;
    game::StartLevel(episode, level);
    return StepUntilScene(kPlayScene);
  }
  const std::string& dataFolder() const { return data_.path(); }

 private:
  // Declared first and therefore destroyed last: the console, its host and its streams are gone
  // before the folder object is. The streams likewise precede the console that writes to them.
  game::testing::TempDataFolder data_;
  FixedHost host_;
  std::ostringstream out_, err_;
  std::unique_ptr<app::Console> console_;
  app::Autopilot pilot_;
};

bool Shown(const char* name) { return engine::GameObject::Find(name) != nullptr; }
bool Clickable(const char* name) { return engine::EventSystem::FindClickableButton(name) != nullptr; }

// Puts the profile past the tutorial so that a career level can be started directly. The first two
// values are those the tutorial test expects after really playing levels 0 to 2. Callers run it
// after building Game and before StartLevel.
void FinishTutorial() {
  game::UserPrefs::isTutorialFinished = true;
  game::UserPrefs::tutorialLevel = 2;
  game::UserPrefs::unlockLevelsArrays[0] = 6;
  game::UserPrefs::Save();
}

// Runs `body` in a child process; its JSON answer, or {"crashed": true}.
struct Child {
  // Stays -1 when no pipe could be made; Collect then answers "crashed" without touching the
  // descriptor.
  pid_t pid = -1;
  int fd = -1;
};

// Forks a copy of the test process that runs `body` and sends its JSON back through a pipe. It
// returns at once in the parent, so several runs can go side by side; each result must be passed
// to Collect, which closes the pipe and reaps the child.
Child Launch(const std::function<json()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  // Text still sitting in stdio buffers would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string answer;
    {
      json j = body();
      answer = j.dump();
    }
    // A write to a pipe may take just part of the text, so the loop goes on from where the last
    // one stopped.
    for (size_t done = 0; done < answer.size();) {
      ssize_t n = write(fds[1], answer.data() + done, answer.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(fds[1]);
    // Leaves without running exit handlers or static destructors, and without returning into the
    // copy of the test runner that the fork made.
    _exit(0);
  }
  // The parent must drop its write end, or the read loop in Collect would not see the end of the
  // stream. Doing it before the next fork also keeps later children from inheriting it.
  close(fds[1]);
  return {pid, fds[0]};
}

// Reads up to the end of the stream before waiting for the child. The other way round, a child
// whose answer overfills the pipe would block in write while the parent blocks in waitpid.
json Collect(const Child& c) {
  if (c.pid < 0) return {{"crashed", true}};
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(c.fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(c.fd);
  int status = 0;
  waitpid(c.pid, &status, 0);
  // With exceptions off, empty or cut-off text gives a discarded value instead of a throw. That is
  // not an object, so a child that died before or during its answer comes out as "crashed".
  json j = json::parse(text, nullptr, false);
  return j.is_object() ? j : json{{"crashed", true}};
}

json RunAlone(const std::function<json()>& body) { return Collect(Launch(body)); }

// Matches any part of a captured line. The log belongs to the process, so this has to be called
// inside the child that played.
bool LogHolds(const std::string& text) {
  for (const auto& line : engine::Log::Captured())
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

// ---- the tutorial -------------------------------------------------------------------------------

json PlayTheTutorial() {
  // FinishTutorial is left out on purpose here: the run needs the untouched profile. After the
  // click on Play no further click is scripted, and the condition below just watches.
  Game game(1);
  json seen = {{"screens", json::array()}};
  if (!game.StepUntil([] { return Clickable("Play"); }, 10.0f)) return {{"error", "no main menu"}};
  if (std::string e = game.Do("click Play; autopilot on"); !e.empty()) return {{"error", e}};
  // Each level ends on the complete screen, left by "Next" into the following level.
  bool onScreen = false;
  game.StepUntil(
      [&] {
        const bool complete = Shown("LevelComplete"), failed = Shown("LevelFail");
        // An end screen stays up for many frames, so it is recorded only in the frame where it
        // appears; `onScreen` remembers the frame before. A failed level ends the run at once.
        if ((complete || failed) && !onScreen) {
          seen["screens"].push_back({{"level", game::UserPrefs::currentLevel}, {"complete", complete}});
          if (failed) return true;
        }
        onScreen = complete || failed;
        // Level 3 is reached by leaving level 2's screen. The second test stops a run that keeps
        // ending levels without getting that far: a fourth screen is enough.
        return game::UserPrefs::currentLevel >= 3 || seen["screens"].size() > 3;
      },
      600.0f);
  seen["currentLevel"] = game::UserPrefs::currentLevel;
  seen["isTutorialFinished"] = game::UserPrefs::isTutorialFinished;
  seen["tutorialLevel"] = game::UserPrefs::tutorialLevel;
  seen["totalCoins"] = game::UserPrefs::totalCoins;
  json stars = json::array();
  for (int level = 0; level < 3; ++level) stars.push_back(game::UserPrefs::LevelsStars[level][0]);
  seen["stars"] = stars;
  seen["showingTutorial"] = LogHolds("Showing Tutorial");
  return seen;
}

TEST(LevelEndScenario, TheAutopilotPlaysTheTutorialLevelsFromAFreshProfile) {
  json r = RunAlone(PlayTheTutorial);
  ASSERT_FALSE(r.contains("crashed")) << "the run crashed";
  ASSERT_FALSE(r.contains("error")) << r["error"];
  // JSON objects compare by key and value, so the order in which the keys were written does not
  // matter, while the order of the screens does.
  const json expected = json::array({json{{"complete", true}, {"level", 0}}, json{{"complete", true}, {"level", 1}},
                                     json{{"complete", true}, {"level", 2}}});
  EXPECT_EQ(r["screens"], expected) << "each level ends on its complete screen";
  EXPECT_EQ(r["currentLevel"], 3) << "and \"Next\" leads on";
  EXPECT_EQ(r["isTutorialFinished"], true);
  EXPECT_EQ(r["tutorialLevel"], 2);
  EXPECT_GE(r["totalCoins"].get<int>(), 650);
  for (int level = 0; level < 3; ++level) EXPECT_GE(r["stars"][level].get<int>(), 1) << "level " << level;
  EXPECT_EQ(r["showingTutorial"], true);
}

// ---- career level 4 with the autopilot, ten seeds -------------------------------------------------

constexpr int kSeeds = 10;
constexpr float kWinWithin = 240.0f;  // game seconds; the crocodile starves long before

json WinLevel4(uint64_t seed) {
  Game game(seed);
  FinishTutorial();
  if (!game.StartLevel(1, 4)) return {{"error", "the level did not start"}};
  if (std::string e = game.Do("autopilot on"); !e.empty()) return {{"error", e}};
  const float start = engine::Time::time();
  // If time runs out with neither screen up, both flags come back false: the seed counts as not
  // won, but not as an error.
  game.StepUntil([] { return Shown("LevelComplete") || Shown("LevelFail"); }, kWinWithin);
  return {{"won", Shown("LevelComplete")}, {"failed", Shown("LevelFail")}, {"time", engine::Time::time() - start}};
}

TEST(LevelEndScenario, TheAutopilotWinsCareerLevel4InNineOfTenSeeds) {
  std::vector<Child> children;
  // All ten games run at the same time; the answers are then collected in seed order.
  for (int s = 1; s <= kSeeds; ++s) children.push_back(Launch([s] { return WinLevel4(static_cast<uint64_t>(s)); }));
  int won = 0;
  std::string report;
  for (int s = 1; s <= kSeeds; ++s) {
    json r = Collect(children[static_cast<size_t>(s - 1)]);
    EXPECT_FALSE(r.contains("crashed")) << "seed " << s << " crashed";
    EXPECT_FALSE(r.contains("error")) << "seed " << s << ": " << r.value("error", "");
    // Crashed and unstarted runs have no "won" entry and count as lost. They also fail the test by
    // the checks above, even when the other nine seeds win.
    won += r.value("won", false);
    report += "seed " + std::to_string(s) + ": " + r.dump() + "\n";
  }
  EXPECT_GE(won, 9) << report;
  std::printf("%s", report.c_str());
}

// ---- left alone, the crocodile starves ------------------------------------------------------------

json Starve() {
  Game game(1);
  FinishTutorial();
  if (!game.StartLevel(1, 4)) return {{"error", "the level did not start"}};
  // Nothing to eat: a wanderer that strays into the idle jaws would feed it.
  if (auto* mouth = engine::GameObject::FindObjectOfType<game::NPCDetectionManager>()) mouth->setEnabled(false);
  const float start = engine::Time::time();
  float emptyAt = -1.0f;
  game.StepUntil(
      [&] {
        // A HUD without a health value reads as full, so it cannot be taken for starvation. The
        // first empty reading is kept, and -1 remains if the bar does not run out.
        json hud = engine::Inspector::Print("hud");
        if (emptyAt < 0.0f && hud.value("health", 1.0) <= 0.0) emptyAt = engine::Time::time() - start;
        return Shown("LevelFail");
      },
      130.0f);
  // The parent gets nothing from this process but the JSON, so the event file is read here, while
  // `game` still holds its folder, and sent along as text.
  std::ifstream analytics(std::filesystem::path(game.dataFolder()) / engine::Analytics::kFileName);
  std::stringstream events;
  events << analytics.rdbuf();
  return {{"starvedAt", emptyAt},
          {"failShown", Shown("LevelFail")},
          {"completeShown", Shown("LevelComplete")},
          {"analytics", events.str()}};
}

// ---- the HUD's pause --------------------------------------------------------------------------------

json PauseAndRestart() {
  Game game(1);
  FinishTutorial();
  if (!game.StartLevel(1, 4)) return {{"error", "the level did not start"}};
  json seen;
  const int fullCount = game::Variables::currentMissionCount;
  seen["fullCount"] = fullCount;
  game.StepUntil([] { return Clickable("btn_StartMission"); }, 5.0f);
  if (std::string e = game.Do("click btn_StartMission; run 1"); !e.empty()) return {{"error", e}};
  seen["before"] = {{"run", Clickable("RunButton")}, {"pause", Clickable("PauseButton")}};
  // The pause button also opens the promotion panel over the pause menu; it is closed first.
  if (std::string e = game.Do("click PauseButton; run 0.5; click btn_CPClose"); !e.empty()) return {{"error", e}};
  seen["paused"] = {{"timeScale", engine::Time::timeScale()},
                    {"run", Clickable("RunButton")},
                    {"pause", Clickable("PauseButton")},
                    {"hudButtons", engine::Inspector::Print("hud")["buttons"]}};
  if (std::string e = game.Do("click btn_Resume; run 0.5"); !e.empty()) return {{"error", e}};
  seen["resumed"] = {{"timeScale", engine::Time::timeScale()},
                     {"run", Clickable("RunButton")},
                     {"pause", Clickable("PauseButton")}};
  // One prey down, then Restart: the level comes back whole.
  game::Variables::currentMissionCount = fullCount - 1;
  engine::GameObject* oldPlayer = engine::GameObject::FindWithTag("Player");
  // The reference turns false once the old player is destroyed. That tells a reload from a level
  // that merely carried on, since a player can be found by tag in both cases.
  engine::Ref<engine::GameObject> before(oldPlayer);
  if (std::string e = game.Do("click PauseButton; run 0.5; click btn_CPClose; click btn_Restart"); !e.empty()) return {{"error", e}};
  game.StepUntil([&] { return !before && engine::GameObject::FindWithTag("Player") != nullptr; }, 10.0f);
  game.Do("run 1");
  seen["reloaded"] = !before;
  seen["countAfterRestart"] = game::Variables::currentMissionCount;
  seen["timeScaleAfterRestart"] = engine::Time::timeScale();
  return seen;
}

TEST(LevelEndScenario, LeftAloneTheCrocodileStarvesAfter100SecondsAndTheLevelIsLost) {
  json s = RunAlone(Starve);
  ASSERT_FALSE(s.contains("crashed")) << "the starving run crashed";
  ASSERT_FALSE(s.contains("error")) << s["error"];
  EXPECT_NEAR(s["starvedAt"].get<double>(), 100.0, 1.0) << "a full bar lasts 100 s without food";
  EXPECT_TRUE(s["failShown"].get<bool>());
  EXPECT_FALSE(s["completeShown"].get<bool>());
  // The event counts levels from one: the level started as 4 is reported as 5.
  EXPECT_NE(s["analytics"].get<std::string>().find("Gameplay:CareerMode:LevelFail5"), std::string::npos)
      << s["analytics"].get<std::string>();
}

TEST(LevelEndScenario, ThePauseButtonStopsTimeAndBlocksTheHudUntilResumeAndRestartReloadsTheLevel) {
  json p = RunAlone(PauseAndRestart);
  ASSERT_FALSE(p.contains("crashed")) << "the pause run crashed";
  ASSERT_FALSE(p.contains("error")) << p["error"];
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(p["before"], (json{{"run", true}, {"pause", true}}));
  EXPECT_EQ(p["paused"]["timeScale"], 0.0) << p.dump();
  EXPECT_FALSE(p["paused"]["run"].get<bool>()) << "the HUD's run and pause buttons are blocked while paused";
  EXPECT_FALSE(p["paused"]["pause"].get<bool>());
  EXPECT_EQ(p["paused"]["hudButtons"], json::array()) << "the pause menu covers the HUD: no press reaches its buttons";
  EXPECT_EQ(p["resumed"]["timeScale"], 1.0);
  EXPECT_TRUE(p["resumed"]["run"].get<bool>()) << "and free again after Resume";
  EXPECT_TRUE(p["resumed"]["pause"].get<bool>());
  EXPECT_TRUE(p["reloaded"].get<bool>()) << "Restart loads the level again";
  // Both counts come from the same run, so the test does not depend on how many prey the level
  // asks for.
  EXPECT_EQ(p["countAfterRestart"], p["fullCount"]);
  EXPECT_EQ(p["timeScaleAfterRestart"], 1.0);
}

}  // namespace
