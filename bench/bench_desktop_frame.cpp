// The desktop frame of a busy level: kill-race level 21 (three rivals and the beach life) played
// by the autopilot in a 1280x720 window with the frame rate uncapped, every joint posed and the
// pictures painted, as the game draws. Reports the median and 99th-percentile frame (the game's
// frame plus drawing it) in milliseconds beside the same frame's game share alone. Goal: the
// median stays under 16.6 ms on the software renderer. Needs a display: `make bench-desktop`
// runs it under Xvfb.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/console/autopilot.h"
#include "bench/autopilot_game.h"
#include "content/menus/pictures.h"
#include "engine/animation/pose_animator.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/desktop.h"

namespace {

constexpr float kDt = bench_game::kDt;
constexpr int kWarmUp = 180;  // frames: the level's opening, first uploads
constexpr int kFrames = 900;  // fifteen seconds of play

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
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
  struct {
    double items = 0, draws = 0, triangles = 0, shadowDraws = 0, shadowTriangles = 0, stillRedraws = 0;
  } total;  // sums over the measured frames
  for (auto _ : state) {
    state.PauseTiming();
    app::Autopilot pilot;
    if (!bench_game::StartGame(pilot, 3, 20, "bench_desktop_frame_data", true)) {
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
      const engine::RenderStats s = desktop.renderStats();
      total.items += s.items;
      total.draws += s.draws;
      total.triangles += s.triangles;
      total.shadowDraws += s.shadowDraws;
      total.shadowTriangles += s.shadowTriangles;
      total.stillRedraws += s.stillShadowRedraws;
      frame.push_back(Ms(drawn - start));
    }
    state.PauseTiming();
    engine::Input::RemoveSource(&pilot);
    state.ResumeTiming();
  }
  std::printf("SUMMARY|desktop frame, kill race (median ms)|%.2f|< 16.6\n", Percentile(frame, 0.5));
  std::printf("SUMMARY|desktop frame, kill race (p99 ms)|%.2f|\n", Percentile(frame, 0.99));
  std::printf("SUMMARY|desktop frame's game share (median ms)|%.2f|\n", Percentile(game, 0.5));
  const double frames = double(std::max<size_t>(frame.size(), 1));
  std::printf("per frame: %.0f renderers, %.0f draws (%.0f triangles), shadow pass %.0f draws (%.0f triangles)\n",
              total.items / frames, total.draws / frames, total.triangles / frames, total.shadowDraws / frames,
              total.shadowTriangles / frames);
  std::printf("still shadow casters redrawn in %.0f of %.0f frames\n", total.stillRedraws, frames);
  state.counters["median_ms"] = Percentile(frame, 0.5);
  state.counters["p99_ms"] = Percentile(frame, 0.99);
  state.counters["game_median_ms"] = Percentile(game, 0.5);
  state.counters["game_p99_ms"] = Percentile(game, 0.99);
  engine::PoseAnimator::drawPoses = false;
}
BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
