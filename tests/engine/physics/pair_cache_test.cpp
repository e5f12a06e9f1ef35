// The world's pair cache removes an object's pairs without walking every pair, and must leave
// Bullet's pair and manifold arrays exactly as Bullet's own cache would: their order decides
// the order contacts are solved in, and so the game's results.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/internal/pair_cache.h"

namespace {

// A collision world of overlapping spheres on a grid, over either pair cache.
struct Scene {
  explicit Scene(btOverlappingPairCache* cache)
      : dispatcher(&config), broadphase(cache), world(&dispatcher, &broadphase, &config) {
    for (int i = 0; i < 60; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&sphere);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(i % 8 * 1.5f, 0, i / 8 * 1.5f)));
      world.addCollisionObject(o.get());
      objects.push_back(std::move(o));
    }
    world.performDiscreteCollisionDetection();
  }
  // Pairs as object numbers, in array order.
  std::vector<std::pair<int, int>> Pairs() {
    std::vector<std::pair<int, int>> out;
    btBroadphasePairArray& a = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < a.size(); ++i) out.push_back({Index(a[i].m_pProxy0->m_clientObject), Index(a[i].m_pProxy1->m_clientObject)});
    return out;
  }
  std::vector<std::pair<int, int>> Manifolds() {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      out.push_back({Index(m->getBody0()), Index(m->getBody1())});
    }
    return out;
  }
  int Index(const void* o) {
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i].get() == o) return static_cast<int>(i);
    return -1;
  }
  void Remove(int i) { world.removeCollisionObject(objects[static_cast<size_t>(i)].get()); }
  void Move(int i, const btVector3& to) {
    objects[static_cast<size_t>(i)]->setWorldTransform(btTransform(btQuaternion::getIdentity(), to));
    world.updateSingleAabb(objects[static_cast<size_t>(i)].get());
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btSphereShape sphere{1.0f};
  btDbvtBroadphase broadphase;
  btCollisionWorld world;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
};

TEST(PairCache, RemovingObjectsLeavesBulletsOwnPairAndManifoldOrder) {
  for (unsigned seed : {1u, 2u, 3u}) {
    btHashedOverlappingPairCache bullets;
    engine::detail::PairCache ours;
    Scene plain(&bullets), fast(&ours);
    ASSERT_GT(plain.Pairs().size(), 100u);
    std::vector<int> order(plain.objects.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    for (size_t k = 0; k < order.size(); ++k) {
      plain.Remove(order[k]);
      fast.Remove(order[k]);
      const size_t still = order.size() - 1 - k / 3;  // not removed yet while past k
      if (k % 3 == 0 && still > k) {                // some moves in between, so pairs come and go
        btVector3 to(static_cast<float>(k % 7), 0, static_cast<float>(k % 5));
        int mover = order[still];
        plain.Move(mover, to);
        fast.Move(mover, to);
      }
      plain.world.performDiscreteCollisionDetection();
      fast.world.performDiscreteCollisionDetection();
      ASSERT_EQ(plain.Pairs(), fast.Pairs()) << "seed " << seed << ", removal " << k;
      ASSERT_EQ(plain.Manifolds(), fast.Manifolds()) << "seed " << seed << ", removal " << k;
    }
  }
}

}  // namespace
