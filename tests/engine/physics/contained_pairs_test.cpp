// The near callback skips the narrowphase of bodies deep inside trigger boxes. Bullet's world
// must come out bit for bit as without it: the same touching pairs, the same manifolds in the
// same order (it decides the order contacts are solved in), the same poses.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/internal/contained_pairs.h"
#include "engine/physics/internal/world_impl.h"

namespace {

using engine::detail::Entry;

int gInside = 0;  // pairs the callback found inside, in the world that uses it

void CountingNearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (pair.m_algorithm && (engine::detail::StaysInside(*pair.m_algorithm, *o0, *o1) ||
                           engine::detail::StaysInside(*pair.m_algorithm, *o1, *o0)))
    ++gInside;
  engine::detail::NearCallback(pair, d, info);
}

// Walkers on a floor, pushing each other, crossing a trigger box's faces, some teleported into
// it and out again, and plain convex sensors carried through it, over either near callback.
struct Scene {
  explicit Scene(bool shortcut) : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    if (shortcut) dispatcher.setNearCallback(&CountingNearCallback);
    Fixed(floorShape, btVector3(0, -0.5f, 0), 0);
    trigger = Fixed(triggerShape, btVector3(0, 4, 0), btCollisionObject::CF_NO_CONTACT_RESPONSE);
    for (int i = 0; i < 48; ++i) {
      auto shape = std::make_unique<btCompoundShape>(true, 1);
      shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f * (i % 3), 0)), &capsule);
      if (i % 4 == 0) shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.4f, 0, 0)), &capsule);
      btVector3 inertia;
      shape->calculateLocalInertia(60.0f, inertia);
      auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(60.0f, nullptr, shape.get(), inertia));
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-14.0f + (i % 8) * 4.0f, 1.2f, -14.0f + (i / 8) * 5.0f)));
      body->setAngularFactor(btVector3(0, 1, 0));
      body->setUserPointer(&entry);
      body->forceActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      shapes.push_back(std::move(shape));
      bodies.push_back(std::move(body));
    }
    AddSensors();
  }
  void AddSensors() {
    for (int i = 0; i < 8; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(i % 2 ? static_cast<btCollisionShape*>(&capsule) : &ball);
      o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->forceActivationState(DISABLE_DEACTIVATION);
      o->setUserPointer(&entry);
      world.addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
      sensors.push_back(std::move(o));
    }
  }
  ~Scene() {
    for (auto& s : sensors) world.removeCollisionObject(s.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& f : fixed) world.removeCollisionObject(f.get());
  }
  btCollisionObject* Fixed(btCollisionShape& shape, const btVector3& at, int flags) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | flags);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setUserPointer(&entry);
    world.addCollisionObject(o.get());
    fixed.push_back(std::move(o));
    return fixed.back().get();
  }
  // Each walker heads for a point that sweeps through the box and out; every 50 steps a few
  // jump into the box's middle or far out of it.
  void Step(int step) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      btRigidBody& b = *bodies[i];
      const float phase = 0.03f * static_cast<float>(step) + 0.7f * static_cast<float>(i);
      const btVector3 goal(12.0f * std::sin(phase), 0, 12.0f * std::cos(1.3f * phase));
      btVector3 to = goal - b.getWorldTransform().getOrigin();
      to.setY(0);
      if (to.length2() > 1e-6f) to = to.normalized() * (2.0f + 0.5f * static_cast<float>(i % 5));
      b.setLinearVelocity(btVector3(to.x(), b.getLinearVelocity().y(), to.z()));
      if (step % 50 == 25 && static_cast<int>(i % 7) == step / 50 % 7)
        b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(i % 2 ? 0.0f : 30.0f, 1.2f, 0.5f * static_cast<float>(i % 3))));
    }
    for (size_t i = 0; i < sensors.size(); ++i) {
      const float phase = 0.02f * static_cast<float>(step) + 0.8f * static_cast<float>(i);
      sensors[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(11.0f * std::sin(phase), 1.5f, 11.0f * std::cos(phase))));
    }
    world.stepSimulation(1.0f / 50.0f, 0, 1.0f / 50.0f);
  }
  // Every manifold as its two objects, in array order, and whether it touches.
  std::vector<std::pair<std::pair<const void*, const void*>, bool>> Manifolds() const {
    std::vector<std::pair<std::pair<const void*, const void*>, bool>> out;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = const_cast<btCollisionDispatcher&>(dispatcher).getManifoldByIndexInternal(i);
      bool touching = false;
      for (int j = 0; j < m->getNumContacts(); ++j) touching |= m->getContactPoint(j).getDistance() <= 0.0f;
      out.push_back({{Index(m->getBody0()), Index(m->getBody1())}, touching});
    }
    return out;
  }
  const void* Index(const btCollisionObject* o) const {
    for (size_t i = 0; i < bodies.size(); ++i)
      if (bodies[i].get() == o) return reinterpret_cast<const void*>(i + 1);
    for (size_t i = 0; i < sensors.size(); ++i)
      if (sensors[i].get() == o) return reinterpret_cast<const void*>(1000 + i);
    return o == trigger ? reinterpret_cast<const void*>(-1) : nullptr;
  }

  Entry entry;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btBoxShape floorShape{btVector3(40, 0.5f, 40)};
  btBoxShape triggerShape{btVector3(9, 5, 9)};
  btCapsuleShape capsule{0.3f, 1.0f};
  btSphereShape ball{0.5f};
  btCollisionObject* trigger = nullptr;
  std::vector<std::unique_ptr<btCollisionObject>> fixed;
  std::vector<std::unique_ptr<btCompoundShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> sensors;
};

TEST(ContainedPairs, SkippingWhatIsInsideLeavesBulletsWorldBitForBit) {
  gInside = 0;
  Scene plain(false), fast(true);
  for (int step = 0; step < 600; ++step) {
    plain.Step(step);
    fast.Step(step);
    ASSERT_EQ(plain.Manifolds(), fast.Manifolds()) << "step " << step;
    for (size_t i = 0; i < plain.bodies.size(); ++i) {
      const btTransform& a = plain.bodies[i]->getWorldTransform();
      const btTransform& b = fast.bodies[i]->getWorldTransform();
      ASSERT_EQ(0, std::memcmp(&a, &b, sizeof a)) << "body " << i << " at step " << step;
    }
  }
  EXPECT_GT(gInside, 2000);  // the shortcut did run, often
}

}  // namespace
