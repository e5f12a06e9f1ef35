/*
 * Runs the engine without a window or drawing, one frame straight after another, so game time
 * depends on the frame times passed in and not on the clock.
 */
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "app/runner.h"

namespace app {
namespace {

class HeadlessRunner final : public Runner {
 public:
  explicit HeadlessRunner(const AppOptions& o) : dt_(o.dt) { engine::Screen::SetSize(o.windowWidth, o.windowHeight); }
  void Step(int frames) override {
    // Quit is checked before each frame: if frame 3 of 10 asks for it, the other seven do not run.
    for (int i = 0; i < frames && !engine::Engine::Get().quitRequested; ++i) engine::Engine::Get().Frame(dt_);
  }
  void StepFrame(float dt) override { engine::Engine::Get().Frame(dt); }
  float frameTime() const override { return dt_; }
  std::string Screenshot(const std::string&) override {
    return "screenshot: needs the desktop front-end (run without --headless; under xvfb-run when there is no display)";
  }

 private:
  float dt_;
};

}  // namespace

std::unique_ptr<Runner> MakeHeadlessRunner(const AppOptions& o) { return std::make_unique<HeadlessRunner>(o); }

}  // namespace app
