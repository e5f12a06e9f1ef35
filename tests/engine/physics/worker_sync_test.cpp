// Syncing moved transforms works out each record on worker threads and tells Bullet after, in
// list order, and the touching pairs are gathered from the manifolds on them too: a seeded run
// must end bit for bit where it ends on one thread, events included.
#include <cstring>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/worker_pool.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

class WorkerSyncTest : public PhysicsTest {};

struct Npc {
  GameObject* root;
  GameObject* sensor;  // a trigger on a child: a standalone record moving with the body
  ContactLog* log;
};

// Bit patterns of the roots' poses and every event (kind and the other side's name) in order.
std::vector<uint32_t> SeededRun(int threads) {
  Engine::Reset();
  WorkerPool::Get().SetThreads(threads);
  // Solid parts never touch (a grid 4 m apart, small steps, no gravity): the order Bullet solves
  // contacts in follows its heap addresses, which differ from run to run in one process.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> step(-0.05f, 0.05f);
  std::vector<Npc> npcs;
  for (int i = 0; i < 600; ++i) {
    GameObject* root = GameObject::Create("npc" + std::to_string(i));
    root->transform().setPosition({float(i % 25) * 4.0f, 1.0f, float(i / 25) * 4.0f});
    root->AddComponent<CapsuleCollider>();
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setIsKinematic(i % 3 == 0);
    rb->setUseGravity(false);
    GameObject* sensor = GameObject::Create("sensor" + std::to_string(i));
    sensor->transform().SetParent(&root->transform(), false);
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->setRadius(4.5f);  // reaches the four nearest neighbours: thousands of manifolds
    sphere->setIsTrigger(true);
    npcs.push_back({root, sensor, root->AddComponent<ContactLog>()});
  }
  for (int f = 0; f < 60; ++f) {
    for (size_t i = 0; i < npcs.size(); ++i) {
      Transform& t = npcs[i].root->transform();
      if ((i + f) % 4 != 0) t.setPosition(t.position() + Vector3{step(rng), 0, step(rng)});
    }
    if (f % 7 == 3) {  // the rarer paths: a sensor changes hands, one is scaled, one turns
      Npc& a = npcs[size_t(f) % npcs.size()];
      Npc& b = npcs[size_t(f * 13 + 5) % npcs.size()];
      a.sensor->transform().SetParent(&b.root->transform(), false);
      b.sensor->transform().setLocalScale({1.5f, 1.5f, 1.5f});
      npcs[size_t(f * 7) % npcs.size()].sensor->transform().setLocalPosition({0, 0.5f, 1});
    }
    (void)Physics::OverlapSphere({0, 1, 0}, 5.0f);  // a query syncs mid-frame, outside the step
    Engine::Get().Frame(Time::kFixedDeltaTime);
  }
  std::vector<uint32_t> bits;
  auto put = [&](const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      uint32_t u;
      std::memcpy(&u, &v[i], sizeof u);
      bits.push_back(u);
    }
  };
  for (const Npc& n : npcs) {
    const Vector3 p = n.root->transform().position();
    const Quaternion q = n.root->transform().rotation();
    put(&p.x, 3);
    put(&q.x, 4);
    for (const ContactLog::Entry& e : n.log->entries) {
      bits.push_back(static_cast<uint32_t>(std::hash<std::string>{}(e.what + e.other->gameObject().name())));
    }
    bits.push_back(0xffffffffu);
  }
  Engine::Reset();
  return bits;
}

TEST_F(WorkerSyncTest, MovedRecordsEndTheSameWhateverTheThreadCount) {
  const std::vector<uint32_t> one = SeededRun(1);
  ASSERT_GT(one.size(), 600u * 8);
  for (int threads : {2, 4, 7}) EXPECT_EQ(SeededRun(threads), one) << threads << " threads";
  WorkerPool::Get().SetThreads(1);
}

}  // namespace
}  // namespace physics_test
