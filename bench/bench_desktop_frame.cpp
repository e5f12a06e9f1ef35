// The desktop frame of a busy level: kill-race level 21 (three rivals and the beach life) played
// by the autopilot in a 1280x720 window with the frame rate uncapped, every joint posed and the
// pictures painted, as the game draws. Reports the median and 99th-percentile frame (the game's
// frame plus drawing it) in milliseconds beside the same frame's game share alone. Goal: the
// median stays under 16.6 ms on the software renderer. Needs a display: `make bench-desktop`
// runs it under Xvfb.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/console/autopilot.h"
#include "content/content.h"
#include "content/menus/pictures.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/pose_animator.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/desktop.h"
#include "engine/services/device.h"
#include "engine/ui/event_system.h"
#include "game/ui/LevelStart.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUp = 180;  // frames: the level's opening, first uploads
constexpr int kFrames = 900;  // fifteen seconds of play

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

bool StepUntilScene(engine::Desktop& desktop, int buildIndex) {
  for (int i = 0; i < 600; ++i) {
    if (engine::SceneManager::GetActiveScene().buildIndex == buildIndex) return true;
    desktop.PumpEvents();
    engine::Engine::Get().Frame(kDt);
    desktop.RenderFrame();
  }
  return false;
}

bool StartKillRace(engine::Desktop& desktop, app::Autopilot& pilot) {
  const std::string data = (std::filesystem::temp_directory_path() / "bench_desktop_frame_data").string();
  std::filesystem::remove_all(data);
  engine::Log::SetLevel(engine::LogLevel::Warning);
  engine::Engine::Reset();
  engine::SceneManager::Clear();
  engine::Resources::Clear();
  engine::AnimatorController::Clear();
  engine::StateScripts::Clear();
  engine::Device::SetPersistentDataPath(data);
  engine::Random::InitState(1);
  engine::EventSystem::Install();
  content::RegisterAll();
  engine::SceneManager::LoadNow(0);
  if (!StepUntilScene(desktop, 1)) return false;
  game::StartLevel(3, 20);
  if (!StepUntilScene(desktop, 2)) return false;
  pilot.Reset();
  engine::Input::PushSource(&pilot);
  return true;
}

void BM_DesktopFrame(benchmark::State& state) {
  engine::Desktop desktop;
  if (!desktop.Open({1280, 720, false})) {
    state.SkipWithError("no display to open a window on (run under xvfb-run)");
    return;
  }
  engine::PoseAnimator::drawPoses = true;
  content::RegisterMenuPictures();
  std::vector<double> frame, game;
  for (auto _ : state) {
    state.PauseTiming();
    app::Autopilot pilot;
    if (!StartKillRace(desktop, pilot)) {
      state.SkipWithError("the level did not start");
      return;
    }
    for (int i = 0; i < kWarmUp; ++i) {
      desktop.PumpEvents();
      engine::Engine::Get().Frame(kDt);
      desktop.RenderFrame();
    }
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) {
      const Clock::time_point start = Clock::now();
      desktop.PumpEvents();
      engine::Engine::Get().Frame(kDt);
      const Clock::time_point simulated = Clock::now();
      desktop.RenderFrame();
      const Clock::time_point drawn = Clock::now();
      game.push_back(Ms(simulated - start));
      frame.push_back(Ms(drawn - start));
    }
    state.PauseTiming();
    engine::Input::RemoveSource(&pilot);
    state.ResumeTiming();
  }
  state.counters["median_ms"] = Percentile(frame, 0.5);
  state.counters["p99_ms"] = Percentile(frame, 0.99);
  state.counters["game_median_ms"] = Percentile(game, 0.5);
  state.counters["game_p99_ms"] = Percentile(game, 0.99);
  engine::PoseAnimator::drawPoses = false;
}
BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
