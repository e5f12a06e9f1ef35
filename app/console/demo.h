// The console's `demo LEVELS`: hands the controls to the autopilot and prints one progress line
// per finished level — {"demo": n, "episode", "level", "result": "complete"|"fail", "time": game
// seconds from the level's first frame to its result screen, "stars", "coins"} — until a level
// is lost or LEVELS levels are won; then it ends the run (the demo of a headless `make run`).
// The watcher is an engine system looking at the screen once a frame, after the update.
#pragma once

#include <memory>
#include <ostream>

#include "app/console/autopilot.h"
#include "app/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace app {

class DemoWatcher final : public engine::System {
 public:
  DemoWatcher(std::ostream& out, int levelsToWin) : out_(out), levelsToWin_(levelsToWin) {}
  ~DemoWatcher() override;
  DemoWatcher(const DemoWatcher&) = delete;
  DemoWatcher& operator=(const DemoWatcher&) = delete;
  void AfterUpdate(float dt) override;
  int won() const { return won_; }
  bool finished() const { return finished_; }

 private:
  void Report(bool complete);

  std::ostream& out_;
  int levelsToWin_;
  int won_ = 0;
  int reported_ = 0;
  bool finished_ = false;
  int screenFrames_ = 0;  // frames a result screen has been showing
  engine::Ref<engine::GameObject> player_;
  float levelStart_ = 0.0f;
};

// `demo LEVELS` (LEVELS ≥ 1) and `demo off`; `out` receives the progress lines.
Console::Command DemoCommand(Autopilot& pilot, std::ostream& out);

}  // namespace app
