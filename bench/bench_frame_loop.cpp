// The frame loop's dispatch cost: behaviours with a trivial Update, delayed calls and timed
// sequences. Reported per behaviour / per call so later changes can be compared.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

class Spinner : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

class Idle : public Behaviour {};

class Pinger : public Behaviour {
 public:
  int calls = 0;
  // Registers the name that BM_InvokeScheduleAndRun passes to Invoke; the two strings must match.
  Pinger() { RegisterMessage("Ping", [this] { ++calls; }); }
  // Never finishes by itself, so a started loop stays waiting for the next frame until it is
  // stopped or the engine is reset.
  Coroutine Loop() {
    for (;;) co_await NextFrame();
  }
};

void BM_UpdateDispatch(benchmark::State& state) {
  Engine::Reset();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* go = GameObject::Create("b");
    go->AddComponent<Spinner>();
    go->AddComponent<Idle>();  // components without Update cost nothing per frame
  }
  // One untimed frame, to keep the cost of the first frame out of the measurement.
  Engine::Get().Frame(0.001f);
  for (auto _ : state) Engine::Get().Frame(0.001f);  // below the fixed step: Update only
  // The rate is n × iterations per second, and inverting it gives seconds per update. With n =
  // 1000, 2000 iterations in 0.02 s are 2,000,000 updates, or 10 ns each.
  state.counters["ns_per_update"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::Reset();
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(10000);

void BM_InvokeScheduleAndRun(benchmark::State& state) {
  Engine::Reset();
  const int n = static_cast<int>(state.range(0));
  std::vector<Pinger*> ps;
  for (int i = 0; i < n; ++i) ps.push_back(GameObject::Create("p")->AddComponent<Pinger>());
  for (auto _ : state) {
    // With no delay, the calls are due by the frame that follows, so one iteration covers both
    // scheduling and running them.
    for (auto* p : ps) p->Invoke("Ping", 0.0f);
    Engine::Get().Frame(0.001f);
  }
  state.counters["ns_per_invoke"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::Reset();
}
BENCHMARK(BM_InvokeScheduleAndRun)->Arg(1000);

void BM_CoroutineResume(benchmark::State& state) {
  Engine::Reset();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* p = GameObject::Create("p")->AddComponent<Pinger>();
    // Started outside the timed loop, so the frames below measure resuming and not starting.
    p->StartCoroutine(p->Loop());
  }
  for (auto _ : state) Engine::Get().Frame(0.001f);
  state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::Reset();
}
BENCHMARK(BM_CoroutineResume)->Arg(1000);

void BM_CoroutineStart(benchmark::State& state) {
  Engine::Reset();
  auto* p = GameObject::Create("p")->AddComponent<Pinger>();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) p->StartCoroutine(p->Loop());
    // Drops the 100 coroutines of this iteration; otherwise they would pile up and each frame
    // would cost more than the last. Stopping them and the frame are timed along with the starts.
    p->StopAllCoroutines();
    Engine::Get().Frame(0.001f);
  }
  state.SetItemsProcessed(state.iterations() * 100);
  Engine::Reset();
}
BENCHMARK(BM_CoroutineStart);

}  // namespace

BENCHMARK_MAIN();
