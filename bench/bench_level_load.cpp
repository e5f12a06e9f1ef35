// Loading the play level: the whole scene build of "GamePlayScene" (navigation mesh, scenery,
// NPC groups, the level start with the crocodile's spawn) and its first frame, and the
// navigation mesh build on its own, voxelised afresh and again for the same input (a level
// restarted). Goal: the level loads in under 2 s in a release build.
#include <benchmark/benchmark.h>

#include "content/content.h"
#include "content/levels/level_data.h"
#include "content/levels/level_navmesh.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/navigation/navmesh.h"
#include "game/core/Constants.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"

namespace {

constexpr int kPlayScene = 2;

void Setup() {
  engine::Log::SetLevel(engine::LogLevel::Warning);
  engine::Engine::Reset();
  engine::SceneManager::Clear();
  content::RegisterAll();
  game::UserPrefs::currentEpisode = 1;
  game::UserPrefs::currentLevel = 4;
  game::Variables::_gameMode = game::GameMode::CAREER;
  game::Constants::currentLevelType = game::Constants::LevelType::HUMAN_KILLING;
}

void BM_LevelLoad(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    engine::SceneManager::LoadNow(kPlayScene);
    engine::Engine::Get().Frame(1.0f / 60);  // the level starts: NPC groups wake, the cut-scene plays
  }
  state.counters["navmesh_ms"] = engine::NavMesh::info().buildMilliseconds;
  state.counters["objects"] = static_cast<double>(engine::Engine::Get().objectCount());
  engine::Engine::Reset();
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// `cold`: voxelised afresh each time; else the kept layers of the same input are reused.
void CoastNavMeshBuild(benchmark::State& state, bool cold) {
  Setup();
  const engine::NavMeshBuildInput input = content::level::CoastNavMeshInput(content::level::Coast());
  engine::NavMesh::ClearBuildCache();
  if (!cold) engine::NavMesh::Build(input);
  for (auto _ : state) {
    if (cold) engine::NavMesh::ClearBuildCache();
    benchmark::DoNotOptimize(engine::NavMesh::Build(input));
  }
  state.counters["triangles"] = static_cast<double>(input.areas.size());
  state.counters["polygons"] = engine::NavMesh::info().polygons;
  engine::NavMesh::Clear();
}
void BM_CoastNavMeshBuild(benchmark::State& state) { CoastNavMeshBuild(state, true); }
void BM_CoastNavMeshRebuild(benchmark::State& state) { CoastNavMeshBuild(state, false); }
BENCHMARK(BM_CoastNavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CoastNavMeshRebuild)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
