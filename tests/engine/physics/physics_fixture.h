// Shared set-up for the physics tests: a fresh engine per test, one fixed step per frame, and
// small builders for the objects the tests collide.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

using namespace engine;

// Counts and orders every physics callback its object receives.
class ContactLog : public Component {
 public:
  struct Entry {
    std::string what;  // "TriggerEnter", "CollisionStay", ...
    Collider* other;
  };
  std::vector<Entry> entries;
  // Filled by the three collision callbacks alone. Trigger callbacks carry no contact data, so an
  // object that hears both kinds has fewer collisions than entries, and the two lists then can't
  // be matched by index.
  std::vector<Collision> collisions;

  void OnTriggerEnter(Collider& o) override { entries.push_back({"TriggerEnter", &o}); }
  void OnTriggerStay(Collider& o) override { entries.push_back({"TriggerStay", &o}); }
  void OnTriggerExit(Collider& o) override { entries.push_back({"TriggerExit", &o}); }
  void OnCollisionEnter(const Collision& c) override { Log("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { Log("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Log("CollisionExit", c); }

  // Compares the full text, so a misspelt name gives 0 instead of an error. That matters most in
  // tests that expect no events.
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : entries) n += e.what == what;
    return n;
  }
  int Total() const { return static_cast<int>(entries.size()); }

 private:
  // Adds to both lists, so a collision entry also names the other side's collider, just as a
  // trigger entry does.
  void Log(const char* what, const Collision& c) {
    entries.push_back({what, c.collider});
    collisions.push_back(c);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // Tests change gravity and the trigger setting, so both are put back here before each test,
    // after the engine reset.
    Physics::setGravity({0.0f, -9.81f, 0.0f});
    Physics::setQueriesHitTriggers(true);
  }
  void TearDown() override { Engine::Reset(); }

  // Each frame lasts exactly one fixed step, so n frames give n physics steps with no time left
  // over. At 0.02 s a step, Steps(50) is one second.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(Time::kFixedDeltaTime);
  }

  // Adds no Rigidbody, so the box is static until a test gives it a body or puts it under one.
  static GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->setSize(size);
    box->setIsTrigger(trigger);
    return go;
  }

  // The body is dynamic by default and starts to fall with the first step. Pass true for a ball
  // that must stay where it is put.
  static GameObject* Ball(const std::string& name, Vector3 pos, float radius, bool kinematic = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition(pos);
    go->AddComponent<SphereCollider>()->setRadius(radius);
    go->AddComponent<Rigidbody>()->setIsKinematic(kinematic);
    return go;
  }

  template <class T>
  static T* Get(GameObject* go) {
    return go->GetComponent<T>();
  }
};

}  // namespace physics_test
