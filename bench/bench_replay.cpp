// What recording costs: the headless game frame of a career level played by the autopilot,
// without and with the recorder writing every frame and a state hash each second of game
// time, and the state hash on its own. Goal: recording adds under 5 % to the frame; a
// 10-minute session's file stays under 5 MB (the bytes-per-minute counter).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "app/replay/recorder.h"
#include "bench/autopilot_game.h"
#include "engine/core/state_hash.h"

namespace {

constexpr float kDt = bench_game::kDt;
constexpr int kFrames = 3600;  // a minute of play

// A fresh game on career level 5, the autopilot at the controls.
bool StartGame(app::Autopilot& pilot) {
  static bool emptied = false;  // the folder is emptied on the first start only
  const bool ok = bench_game::StartGame(pilot, 1, 4, "bench_replay_data", !emptied);
  emptied = true;
  return ok;
}

// Arg 0: not recording; 1: recording; 2: recording with a desktop's uneven frame times.
void BM_GameFrame(benchmark::State& state) {
  const bool recording = state.range(0) != 0;
  const bool uneven = state.range(0) == 2;
  uint32_t jitter = 12345;  // not the game's generator: the game must not notice
  const std::string file = (std::filesystem::temp_directory_path() / "bench_replay.jsonl").string();
  for (auto _ : state) {
    state.PauseTiming();
    app::Autopilot pilot;
    if (!StartGame(pilot)) {
      state.SkipWithError("the level did not start");
      return;
    }
    app::replay::Recorder recorder;
    if (recording) recorder.Open(file, nlohmann::json::object());
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) {
      jitter = jitter * 1664525u + 1013904223u;
      engine::Engine::Get().Frame(uneven ? kDt * (0.8f + 0.4f * static_cast<float>(jitter >> 8) / 16777216.0f) : kDt);
    }
    state.PauseTiming();
    recorder.Close();
    engine::Input::RemoveSource(&pilot);
    state.ResumeTiming();
  }
  state.counters["frame"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
  if (recording) {
    std::error_code ec;
    state.counters["file_bytes_per_minute"] = static_cast<double>(std::filesystem::file_size(file, ec));
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StateHash(benchmark::State& state) {
  app::Autopilot pilot;
  if (!StartGame(pilot)) {
    state.SkipWithError("the level did not start");
    return;
  }
  for (int i = 0; i < 600; ++i) engine::Engine::Get().Frame(kDt);
  for (auto _ : state) benchmark::DoNotOptimize(engine::StateHash::Compute().total);
  state.counters["objects"] = static_cast<double>(engine::Engine::Get().objectCount());
  engine::Input::RemoveSource(&pilot);
  engine::Engine::Reset();
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

// The recorder's own share of a frame, apart from the game's: writing one frame line (a
// desktop frame: uneven time, pointer, keys, a stick value and a press). With BM_StateHash / 60
// (a checkpoint each second at 60 frames a second) it is what recording adds to a frame.
void BM_FrameLine(benchmark::State& state) {
  app::replay::Frame f;
  f.dt = 0.0171234f;
  f.input.pointerPosition = {612.5f, 233.25f};
  f.input.keysHeld = {"w", "up", "left shift"};
  f.calls = {{false, {0.0f, 1.0f}, {}}, {true, {}, "RunButton@4/2/0/7"}};
  std::string last;
  for (auto _ : state) {
    std::string line = app::replay::FrameLine(f);
    benchmark::DoNotOptimize(line == last);
    last = std::move(line);
  }
}
BENCHMARK(BM_FrameLine);

}  // namespace

BENCHMARK_MAIN();
