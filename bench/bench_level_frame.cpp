// The cost of the massacre's fighters: a minute of the headless game frame on the same level
// (the sixth) as a career level and as a massacre level with all its hostiles (pursuers,
// patroller, behaviour-tree attackers, hunters), the autopilot playing both. Goal: the massacre
// runs at least 0.8 times as fast as the career (compare the two `frame` figures).
#include <benchmark/benchmark.h>

#include "bench/autopilot_game.h"

namespace {

constexpr int kFrames = 3600;  // a minute of play
constexpr int kLevel = 5;

// Arg: the episode, 1 career or 2 massacre.
void BM_LevelFrame(benchmark::State& state) {
  const int episode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    app::Autopilot pilot;
    if (!bench_game::StartGame(pilot, episode, kLevel, "bench_level_frame_data", true)) {
      state.SkipWithError("the level did not start");
      return;
    }
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) engine::Engine::Get().Frame(bench_game::kDt);
    state.PauseTiming();
    engine::Input::RemoveSource(&pilot);
    state.ResumeTiming();
  }
  state.counters["frame"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
  state.counters["objects"] = static_cast<double>(engine::Engine::Get().objectCount());
  engine::Engine::Reset();
}
BENCHMARK(BM_LevelFrame)->ArgName("episode")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
