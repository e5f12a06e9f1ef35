// The world benchmark: N agents walking to random points on a 200 m x 200 m mesh, each with a
// kinematic capsule body, among 50 trigger volumes. One iteration is one engine frame of
// 0.02 s (exactly one physics step). Alongside the frame time it reports the raw library work
// the frame performed (Bullet's stepSimulation; Detour's crowd step, path searches and tile
// carving) and `ratio` = frame / raw: the cost of our components, sync and events on top.
// Also: navigation alone, and the navmesh build of a 300 m coast.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/worker_pool.h"
#include "engine/navigation/navigation_system.h"
#include "engine/navigation/navmesh.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;  // one fixed step per frame
constexpr float kSide = 200.0f;

void AddQuad(NavMeshBuildInput& in, float x0, float z0, float x1, float z1, float y, int area) {
  const int b = static_cast<int>(in.vertices.size());
  in.vertices.insert(in.vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
  in.triangles.insert(in.triangles.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
  in.areas.insert(in.areas.end(), {area, area});
}

void AddBlock(NavMeshBuildInput& in, const Vector3& lo, const Vector3& hi) {
  const int b = static_cast<int>(in.vertices.size());
  for (int i = 0; i < 8; ++i)
    in.vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (auto& f : faces) {
    in.triangles.insert(in.triangles.end(), {b + f[0], b + f[1], b + f[2], b + f[0], b + f[2], b + f[3]});
    in.areas.insert(in.areas.end(), {NavArea::NotWalkable, NavArea::NotWalkable});
  }
}

// The walking field: a flat square with 40 rocks, so paths bend.
NavMeshBuildInput Field(std::mt19937& rng) {
  NavMeshBuildInput in;
  AddQuad(in, 0, 0, kSide, kSide, 0, NavArea::Walkable);
  std::uniform_real_distribution<float> at(10, kSide - 10), size(2, 6);
  for (int i = 0; i < 40; ++i) {
    const float x = at(rng), z = at(rng), sx = size(rng), sz = size(rng);
    AddBlock(in, {x, -1, z}, {x + sx, 2, z + sz});
  }
  return in;
}

// 300 m of coast: a 3 m plateau sloping into the sea, a wavy 2 m terrain grid, the sea
// surface, and six jetties over the water.
NavMeshBuildInput Coast300() {
  NavMeshBuildInput in;
  constexpr int kCells = 150;
  constexpr float kStep = 2.0f;
  auto height = [](float x, float z) {
    const float base = x < 150 ? 3.0f : x < 220 ? 3.0f - 6.0f * (x - 150) / 70 : -3.0f;
    return base + 0.3f * std::sin(x * 0.21f) * std::cos(z * 0.17f);
  };
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) in.vertices.push_back({i * kStep, height(i * kStep, j * kStep), j * kStep});
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const int a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 1, d = c + 1;
      in.triangles.insert(in.triangles.end(), {a, c, b, b, c, d});
      in.areas.insert(in.areas.end(), {NavArea::Walkable, NavArea::Walkable});
    }
  AddQuad(in, 180, 0, 300, 300, 0, NavArea::Water);
  for (int k = 0; k < 6; ++k) AddQuad(in, 185, 20 + k * 45.0f, 225, 23 + k * 45.0f, 1.0f, NavArea::Walkable);
  return in;
}

// Picks a new random destination whenever its agent has arrived, as the wandering NPCs do.
class Wanderer final : public Component {
 public:
  NavMeshAgent* agent = nullptr;
  std::mt19937* rng = nullptr;
  void Update() override {
    if (agent->pathPending() || agent->remainingDistance() > 1.0f) return;
    std::uniform_real_distribution<float> at(2, kSide - 2);
    agent->SetDestination({at(*rng), 0, at(*rng)});
  }
};

struct World {
  std::mt19937 rng{42};
  std::vector<NavMeshAgent*> agents;

  World(int n, bool bodies) {
    Engine::Reset();
    NavMesh::Build(Field(rng));
    std::uniform_real_distribution<float> at(2, kSide - 2);
    if (bodies)
      for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("Trigger");
        go->transform().setPosition({at(rng), 1.5f, at(rng)});
        auto* box = go->AddComponent<BoxCollider>();
        box->setSize({10, 3, 10});
        box->setIsTrigger(true);
      }
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::Create("Walker");
      go->transform().setPosition({at(rng), 0, at(rng)});
      if (bodies) {
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->setRadius(0.4f);
        capsule->setHeight(1.8f);
        capsule->setCenter({0, 0.9f, 0});
        go->AddComponent<Rigidbody>()->setIsKinematic(true);
      }
      auto* agent = go->AddComponent<NavMeshAgent>();
      auto* w = go->AddComponent<Wanderer>();
      w->agent = agent;
      w->rng = &rng;
      agents.push_back(agent);
    }
    // Let the first destinations be planned so the timed frames are the steady state.
    for (int f = 0; f < 600 && (f < 10 || NavigationSystem::Get().pendingPaths() > 0); ++f) Engine::Get().Frame(kFrame);
  }
  ~World() {
    Engine::Reset();
    NavMesh::Clear();
  }
};

using Clock = std::chrono::steady_clock;

void Report(benchmark::State& state, int n, double frame, double bullet, double detour) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["agents"] = n;
  state.counters["frame_ms"] = frame / frames * 1e3;
  state.counters["bullet_ms"] = bullet / frames * 1e3;
  state.counters["detour_ms"] = detour / frames * 1e3;
  state.counters["us_per_agent"] = frame / frames / n * 1e6;
  state.counters["ratio"] = frame / (bullet + detour);
}

// The full frame: components, physics step with its trigger events, navigation.
void BM_WorldFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world(n, true);
  PhysicsWorld& physics = PhysicsWorld::Get();
  NavigationSystem& nav = NavigationSystem::Get();
  double frame = 0, bullet = 0, detour = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Engine::Get().Frame(kFrame);
    frame += std::chrono::duration<double>(Clock::now() - t0).count();
    bullet += physics.lastRawStepSeconds();
    detour += nav.lastRawSeconds();
  }
  Report(state, n, frame, bullet, detour);
}
BENCHMARK(BM_WorldFrame)->Arg(200)->Arg(1000)->Arg(5000)->Iterations(200)->Unit(benchmark::kMillisecond);

// Navigation alone (no bodies, no triggers): the agents' share of the frame.
void BM_NavigationFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world(n, false);
  NavigationSystem& nav = NavigationSystem::Get();
  double frame = 0, detour = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Engine::Get().Frame(kFrame);
    frame += std::chrono::duration<double>(Clock::now() - t0).count();
    detour += nav.lastRawSeconds();
  }
  Report(state, n, frame, 0, detour);
}
BENCHMARK(BM_NavigationFrame)->Arg(200)->Arg(1000)->Arg(5000)->Iterations(200)->Unit(benchmark::kMillisecond);

// Navigation alone with the agents' read-back on a number of worker threads (the agents end the
// same whatever the count): what the workers save, and the worst frame they cost when the
// machine is busy and a worker is swapped out mid-chunk.
void BM_NavigationFrameThreads(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  WorkerPool::Get().SetThreads(threads);
  World world(n, false);
  NavigationSystem& nav = NavigationSystem::Get();
  double frame = 0, detour = 0, worst = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Engine::Get().Frame(kFrame);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    frame += s;
    worst = std::max(worst, s);
    detour += nav.lastRawSeconds();
  }
  Report(state, n, frame, 0, detour);
  state.counters["threads"] = threads;
  state.counters["worst_ms"] = worst * 1e3;
  WorkerPool::Get().SetThreads(1);
}
BENCHMARK(BM_NavigationFrameThreads)->Args({5000, 1})->Args({5000, 4})->Iterations(200)->Unit(benchmark::kMillisecond);

// The scene-load cost of the coast's navmesh.
void BM_NavMeshBuildCoast(benchmark::State& state) {
  const NavMeshBuildInput coast = Coast300();
  for (auto _ : state) {
    if (!NavMesh::Build(coast)) state.SkipWithError("build failed");
    state.counters["tiles"] = NavMesh::info().tiles;
    state.counters["polygons"] = NavMesh::info().polygons;
  }
  NavMesh::Clear();
}
BENCHMARK(BM_NavMeshBuildCoast)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
