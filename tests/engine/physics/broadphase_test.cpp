// The broadphase offers a moved proxy only its new pairs, once Bullet's count of offers no
// longer matters. The pair array (whose order is the order contacts are made and solved in)
// must come out exactly as from Bullet's own broadphase, step after step, and each moved
// proxy's new pairs exactly as Bullet's walk makes them.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/internal/broadphase.h"

namespace {

// Layer keys: sensors meet only the player; bodies meet bodies, the ground and the player;
// key 0 (no layer) meets everything.
enum Key { kNone = 0, kPlayer = 1, kSensor = 2, kBody = 3, kGround = 4 };
int KeyOf(int group) { return group >> 8 & 63; }
bool Meets(int a, int b) {
  if (a == kNone || b == kNone || a == kPlayer || b == kPlayer) return true;
  if (a == kSensor || b == kSensor) return false;
  return true;
}

struct LayerFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return Meets(KeyOf(p0->m_collisionFilterGroup), KeyOf(p1->m_collisionFilterGroup));
  }
};

struct Side {
  explicit Side(bool ours) {
    cache.setOverlapFilterCallback(&filter);
    if (ours) broadphase = std::make_unique<engine::detail::Broadphase>(&cache, &KeyOf, &Meets);
    else broadphase = std::make_unique<btDbvtBroadphase>(&cache);
  }
  // Pairs as the order their proxies were made in, in array order.
  std::vector<std::pair<int, int>> Pairs() {
    std::vector<std::pair<int, int>> out;
    btBroadphasePairArray& a = cache.getOverlappingPairArray();
    for (int i = 0; i < a.size(); ++i) out.push_back({a[i].m_pProxy0->m_uniqueId, a[i].m_pProxy1->m_uniqueId});
    return out;
  }
  struct Collect final : btBroadphaseAabbCallback {
    std::vector<int> ids;
    bool process(const btBroadphaseProxy* p) override {
      ids.push_back(p->m_uniqueId);
      return true;
    }
  };
  std::vector<int> Query(const btVector3& lo, const btVector3& hi) {
    Collect c;
    broadphase->aabbTest(lo, hi, c);
    return c.ids;
  }

  LayerFilter filter;
  btHashedOverlappingPairCache cache;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::vector<btBroadphaseProxy*> proxies;
};

struct Thing {
  Key key;
  btVector3 at, half;
};

TEST(Broadphase, NewPairsOnlyGiveBulletsOwnPairsInBulletsOrder) {
  for (unsigned seed : {1u, 2u}) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> across(-40.0f, 40.0f), step(-0.3f, 0.3f), unit(0.0f, 1.0f);
    Side plain(false), ours(true);
    auto& checked = static_cast<engine::detail::Broadphase&>(*ours.broadphase);
    checked.setCrossCheck(true);
    std::vector<Thing> things;
    auto make = [&](size_t i) {
      const Thing& t = things[i];
      for (Side* s : {&plain, &ours})
        s->proxies[i] = s->broadphase->createProxy(t.at - t.half, t.at + t.half, 0, nullptr, t.key << 8, -1, nullptr);
    };
    auto add = [&](Key key, btVector3 at, btVector3 half) {
      things.push_back({key, at, half});
      for (Side* s : {&plain, &ours}) s->proxies.push_back(nullptr);
      make(things.size() - 1);
    };
    add(kGround, btVector3(0, 0, 0), btVector3(50, 1, 50));
    for (int i = 0; i < 3; ++i) add(kPlayer, btVector3(across(rng), 1, across(rng)), btVector3(0.5f, 0.5f, 0.5f));
    for (int i = 0; i < 300; ++i) {
      const btVector3 at(across(rng), 1, across(rng));
      add(kBody, at, btVector3(0.3f, 0.9f, 0.3f));
      add(kSensor, at, btVector3(7, 7, 7));
      if (i % 50 == 0) add(kNone, at, btVector3(1, 1, 1));
      if (i % 60 == 0) add(kBody, at, btVector3(25, 1, 25));  // wider than the grid files by cell
    }
    for (int frame = 0; frame < 200; ++frame) {
      const bool quiet = frame >= 120;  // later only the players and a few sensors move: few offers
      for (size_t i = 1; i < things.size(); ++i) {
        Thing& t = things[i];
        if (t.key != kPlayer && unit(rng) < (quiet ? 0.99f : 0.3f)) continue;  // some rest and join the fixed set
        t.at += frame % 40 == 39 && i % 17 == 0 ? btVector3(across(rng), 0, across(rng)) * 0.5f  // a jump
                                                : btVector3(step(rng), 0, step(rng));
        for (Side* s : {&plain, &ours}) s->broadphase->setAabb(s->proxies[i], t.at - t.half, t.at + t.half, nullptr);
      }
      if (frame % 25 == 10)  // some leave the world and come back elsewhere, under new proxies
        for (size_t i = 5 + frame % 7; i < things.size(); i += 41) {
          for (Side* s : {&plain, &ours}) s->broadphase->destroyProxy(s->proxies[i], nullptr);
          things[i].at = btVector3(across(rng), 1, across(rng));
          make(i);
        }
      if (frame > 0 && !quiet) {
        ASSERT_LT(ours.broadphase->m_newpairs, plain.broadphase->m_newpairs);  // fewer offers made
      }
      for (Side* s : {&plain, &ours}) s->broadphase->calculateOverlappingPairs(nullptr);
      ASSERT_EQ(plain.Pairs(), ours.Pairs()) << "seed " << seed << " frame " << frame;
      const btVector3 q(across(rng), 1, across(rng));
      ASSERT_EQ(plain.Query(q - btVector3(9, 9, 9), q + btVector3(9, 9, 9)), ours.Query(q - btVector3(9, 9, 9), q + btVector3(9, 9, 9)));
    }
    ASSERT_GT(plain.Pairs().size(), 300u);
    EXPECT_EQ(checked.crossCheckMisses(), 0);
    for (Side* s : {&plain, &ours})
      for (btBroadphaseProxy* p : s->proxies) s->broadphase->destroyProxy(p, nullptr);
  }
}

}  // namespace
