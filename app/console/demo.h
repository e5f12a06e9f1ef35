// The console's `demo LEVELS [EPISODE]`: hands the controls to the autopilot and prints one
// progress line per level it gets through —
//   {"demo": n, "episode", "level", "result": "complete"|"skipped", "attempts", "time": game
//    seconds from the last attempt's first frame to its result screen, "stars", "coins",
//    "lowestHealth", "lowestClearance": metres from the crocodile's capsule down to the ground
//    or sea over every attempt, in the kill race "winner" and "scores" ([{"name", "kills"}]), and
//    the fields added with AddLineField}
// — until LEVELS levels are through; then a closing summary line — {"summary": true, "levels",
// "wonFirstTry", "won", "skipped", "gameTime", "wallTime"} — and it ends the run. A lost level
// is retried by the autopilot and, after its last retry, skipped. With EPISODE (1 career, 2
// massacre, 3 kill race) the autopilot first goes through the menus to that episode's first
// level, and only that episode's levels count.
// The watcher is an engine system looking at the screen once a frame, after the update; it
// tells the autopilot where it is when a level starts.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "app/console/autopilot.h"
#include "app/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace app {

class DemoWatcher final : public engine::System {
 public:
  DemoWatcher(std::ostream& out, Autopilot& pilot, int levels, int episode = 0);
  ~DemoWatcher() override;
  DemoWatcher(const DemoWatcher&) = delete;
  DemoWatcher& operator=(const DemoWatcher&) = delete;
  void AfterUpdate(float dt) override;
  int won() const { return won_; }
  bool finished() const { return finished_; }

  // A field the later parts of the game add to every progress line, read when it is printed.
  static void AddLineField(const std::string& key, std::function<nlohmann::json()> value);

 private:
  void LevelStarted();
  void Sample();
  void Result(bool complete);
  void Report(const char* result);
  void Finish();

  std::ostream& out_;
  Autopilot& pilot_;
  int levelsToPlay_;
  int episode_;  // 0: whatever the autopilot plays
  int reported_ = 0, won_ = 0, wonFirstTry_ = 0, skipped_ = 0;
  bool finished_ = false;
  int screenFrames_ = 0;  // frames a result screen has been showing
  engine::Ref<engine::GameObject> player_;
  // The level being played and what its attempts have shown so far.
  int levelEpisode_ = -1, level_ = -1, attempts_ = 0;
  bool counts_ = false;  // a level of the episode asked for
  float levelStart_ = 0.0f;
  double lowestHealth_ = 0.0, lowestClearance_ = 0.0;
  float demoStart_ = 0.0f;
  std::chrono::steady_clock::time_point wallStart_;
};

// `demo LEVELS [EPISODE]` (LEVELS ≥ 1) and `demo off`; `out` receives the progress lines.
// `playing`, when given, is set to say whether a demo has been started and not yet finished.
Console::Command DemoCommand(Autopilot& pilot, std::ostream& out, std::function<bool()>* playing = nullptr);

}  // namespace app
