/*
 * Runs the engine in a window; each frame handles the window's events, advances the game and then
 * draws it. Step uses the fixed frame time, StepFrame one given by the caller, and RunInteractive
 * the measured time. MakeDesktopRunner hands out a runner only once its window has opened, and
 * null otherwise.
 */
#include <SDL2/SDL_timer.h>

#include <algorithm>

#include "app/runner.h"
#include "content/menus/pictures.h"
#include "engine/animation/pose_animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/desktop.h"
#include "engine/services/video.h"

namespace app {
namespace {

class DesktopRunner final : public Runner {
 public:
  explicit DesktopRunner(const AppOptions& o) : dt_(o.dt) {
    opts_.width = o.windowWidth;
    opts_.height = o.windowHeight;
  }
  bool Open() {
    engine::PoseAnimator::drawPoses = true;  // a window shows every joint move
    content::RegisterMenuPictures();          // only a window draws them
    return desktop_.Open(opts_);
  }

  // Scripted frames use the fixed frame time, so a script plays the same with or without a window.
  void Step(int frames) override {
    for (int i = 0; i < frames && !engine::Engine::Get().quitRequested; ++i) {
      if (!desktop_.PumpEvents()) {
        engine::Engine::Get().quitRequested = true;
        break;
      }
      engine::Engine::Get().Frame(dt_);
      desktop_.RenderFrame();
    }
  }
  void StepFrame(float dt) override {
    // Unlike Step, this still runs the frame after a request to close, so one call is one frame.
    if (!desktop_.PumpEvents()) engine::Engine::Get().quitRequested = true;
    engine::Engine::Get().Frame(dt);
    desktop_.RenderFrame();
  }
  float frameTime() const override { return dt_; }
  std::string Screenshot(const std::string& path) override {
    return desktop_.Screenshot(path) ? "" : "screenshot: could not write " + path;
  }

  void RunInteractive() override {
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!engine::Engine::Get().quitRequested && desktop_.PumpEvents()) {
      uint64_t now = SDL_GetPerformanceCounter();
      // The time a movie held the program is no game time.
      float dt = static_cast<float>((now - last) / freq - engine::Video::TakeHeldSeconds());
      last = now;
      // A stall of 0.8 s moves the game on by only 0.1 s, and a negative difference becomes 0.
      engine::Engine::Get().Frame(std::clamp(dt, 0.0f, 0.1f));
      desktop_.RenderFrame();
    }
  }

  ~DesktopRunner() override { desktop_.Close(); }

 private:
  float dt_;
  engine::DesktopOptions opts_;
  engine::Desktop desktop_;
};

}  // namespace

std::unique_ptr<Runner> MakeDesktopRunner(const AppOptions& o) {
  auto r = std::make_unique<DesktopRunner>(o);
  if (!r->Open()) {
    engine::Log::Info("Could not open a window");
    return nullptr;
  }
  return r;
}

}  // namespace app
