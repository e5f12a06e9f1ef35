// The guard that keeps things on the map: what it puts back (a sunk body, a mover off the map,
// a ragdoll below the sea), where (the nearest mesh point, feet on it), what it leaves alone
// (a kinematic body scripts fly off the map, anything standing on the surface), and its log line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/navmesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/WorldGuard.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kHalf = 20.0f;

class WorldGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::StartCapture();
    // Ground at 1 m for x < 0, a "sea" surface at 0 for x >= 0; one flat mesh over both at their heights.
    engine::NavMeshBuildInput in;
    in.vertices = {{-kHalf, 1, -kHalf}, {0, 1, -kHalf}, {0, 1, kHalf}, {-kHalf, 1, kHalf},
                   {0, 0, -kHalf},      {kHalf, 0, -kHalf}, {kHalf, 0, kHalf}, {0, 0, kHalf}};
    in.triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    in.areas = {0, 0, 0, 0};
    ASSERT_TRUE(engine::NavMesh::Build(in));
    guard = GameObject::Create("Manager")->AddComponent<WorldGuard>();
    guard->halfSize = kHalf;
    guard->surfaceHeight = [](float x, float) { return x < 0 ? 1.0f : 0.0f; };
  }
  void TearDown() override {
    engine::NavMesh::Clear();
    engine::Log::StopCapture();
    engine::Engine::Reset();
  }
  static GameObject* Ball(const char* name, Vector3 at, bool kinematic = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition(at);
    go->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    body->setIsKinematic(kinematic);
    return go;
  }
  static int GuardLines() {
    int n = 0;
    for (const auto& line : engine::Log::Captured())
      n += line.text.rfind("WorldGuard: ", 0) == 0 && line.level == engine::LogLevel::Info;
    return n;
  }
  WorldGuard* guard = nullptr;
};

TEST_F(WorldGuardTest, PutsBackWhatSankOrLeftTheMapAndLeavesTheRestAlone) {
  struct Case {
    const char* what;
    Vector3 at;
    bool kinematic;
    bool putBack;
    Vector3 expected;  // where its lowest point ends, when put back
  };
  const Case cases[] = {
      {"a body 3 m under the ground", {-10, -2, 5}, false, true, {-10, 1, 5}},
      {"a ragdoll 2 m under the sea", {10, -1.5f, -5}, false, true, {10, 0, -5}},
      {"a body beyond the east edge", {30, 0.5f, 0}, false, true, {kHalf - 1, 0, 0}},
      {"a body beyond the north-west corner", {-40, 5, 40}, false, true, {-(kHalf - 1), 1, kHalf - 1}},
      {"a body just sunk into the ground", {-5, 1.0f, 0}, false, false, {}},
      {"a flyer off the map", {60, 30, 0}, true, false, {}},
  };
  for (const Case& c : cases) {
    GameObject* go = Ball(c.what, c.at, c.kinematic);
    const int before = GuardLines();
    for (float t = 0; t <= WorldGuard::kSweepSeconds; t += 0.1f) engine::Engine::Get().Frame(0.1f);
    const Vector3 p = go->transform().position();
    if (c.putBack) {
      EXPECT_NEAR(p.x, c.expected.x, 0.6f) << c.what;
      EXPECT_NEAR(p.z, c.expected.z, 0.6f) << c.what;
      EXPECT_NEAR(p.y - 0.5f, c.expected.y, 0.2f) << c.what << ": its bottom on the surface";
      EXPECT_EQ(GuardLines(), before + 1) << c.what;
    } else {
      EXPECT_NEAR(glm::length(p - c.at), 0.0f, 1e-3f) << c.what;
      EXPECT_EQ(GuardLines(), before) << c.what;
    }
    engine::Destroy(go);
    engine::Engine::Get().Frame(0.01f);
  }
}

// One sweep puts back a sunk body and then judges what it carried from where it now is.
TEST_F(WorldGuardTest, ASweepSeesWhatAnEarlierPutBackMoved) {
  GameObject* parent = Ball("sunk parent", {-10, -2, 5});
  GameObject* child = Ball("its passenger", {-8, -2, 5});
  child->transform().SetParent(&parent->transform());
  for (float t = 0; t <= WorldGuard::kSweepSeconds; t += 0.1f) engine::Engine::Get().Frame(0.1f);
  EXPECT_NEAR(parent->transform().position().y - 0.5f, 1.0f, 0.2f);
  EXPECT_NEAR(child->transform().position().y - 0.5f, 1.0f, 0.2f) << "moved up with its parent";
  EXPECT_EQ(GuardLines(), 1) << "the passenger is not put back a second time";
}

// The crocodile is checked every frame, its capsule's bottom being what must stay up.
TEST_F(WorldGuardTest, TheCrocodileIsPutBackOnItsFeetAtOnce) {
  GameObject* croc = GameObject::Create("Player");
  croc->setTag("Player");
  croc->transform().setPosition({-8, -5, 0});
  auto* mover = croc->AddComponent<engine::CharacterController>();
  mover->setHeight(1.1f);
  mover->setCenter({0, 1.05f, 0});  // swimming: the capsule rides above the origin
  engine::Engine::Get().Frame(1.0f / 60);
  EXPECT_NEAR(mover->bounds().min().y, 1.0f, 0.15f);
  EXPECT_NEAR(guard->Clearance(*croc), 0.0f, 0.15f);
  EXPECT_EQ(GuardLines(), 1);
}

}  // namespace
}  // namespace game
