// Agents read back on worker threads end in exactly the state they reach on one thread.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/worker_pool.h"
#include "engine/navigation/navmesh_agent.h"
#include "nav_fixture.h"

namespace navtest {
namespace {

using engine::GameObject;
using engine::NavMeshAgent;

// Bit patterns of what the agents show after a seeded run: positions, rotations, velocities,
// remaining distances.
std::vector<uint32_t> SeededRun(int threads) {
  engine::Engine::Reset();
  engine::NavMesh::Clear();
  engine::WorkerPool::Get().SetThreads(threads);
  Geometry g;
  g.Quad(0, 0, 120, 120, 0, engine::NavArea::Walkable).Block({30, 0, 30}, {34, 2, 80}).Block({70, 0, 10}, {74, 2, 60});
  EXPECT_TRUE(g.Build());
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(2, 118);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 700; ++i) {
    GameObject* go = GameObject::Create("Walker");
    go->transform().setPosition({at(rng), 0, at(rng)});
    if (i % 50 == 7) {  // a carried agent: under a turned parent it takes the one-by-one path
      GameObject* carrier = GameObject::Create("Carrier");
      carrier->transform().setEulerAngles({0, 30, 0});
      go->transform().SetParent(&carrier->transform());
    }
    auto* a = go->AddComponent<NavMeshAgent>();
    a->speed = 1.0f + (i % 5) * 0.5f;
    a->angularSpeed = (i % 3) * 90.0f;  // some turn at once, some slowly, some never
    a->stoppingDistance = (i % 4) * 0.5f;
    agents.push_back(a);
  }
  for (int f = 0; f < 120; ++f) {
    for (NavMeshAgent* a : agents)
      if (!a->pathPending() && a->remainingDistance() < 1.0f) a->SetDestination({at(rng), 0, at(rng)});
    engine::Engine::Get().Frame(0.02f);
  }
  std::vector<uint32_t> bits;
  auto put = [&](const float* f, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      uint32_t u;
      std::memcpy(&u, &f[i], sizeof u);
      bits.push_back(u);
    }
  };
  for (NavMeshAgent* a : agents) {
    const engine::Vector3 p = a->transform().position(), v = a->velocity();
    const engine::Quaternion q = a->transform().rotation();
    const float r = a->remainingDistance();
    put(&p.x, 3);
    put(&v.x, 3);
    put(&q.x, 4);
    put(&r, 1);
  }
  engine::Engine::Reset();
  engine::NavMesh::Clear();
  return bits;
}

TEST(NavigationWorkerThreadsTest, AgentsEndTheSameWhateverTheThreadCount) {
  const std::vector<uint32_t> one = SeededRun(1);
  ASSERT_FALSE(one.empty());
  for (int threads : {2, 4, 7}) EXPECT_EQ(SeededRun(threads), one) << threads << " threads";
  engine::WorkerPool::Get().SetThreads(1);
}

}  // namespace
}  // namespace navtest
