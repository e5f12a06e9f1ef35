// Obstacles: the enable switch carves and uncarves, moving and turning re-carve, and an
// agent whose floor is carved away goes off the mesh until it is given back.
#include "engine/navigation/navmesh_obstacle.h"

#include <cmath>

#include "engine/navigation/navmesh_agent.h"
#include "nav_fixture.h"

namespace navtest {
namespace {

using engine::GameObject;
namespace NavArea = engine::NavArea;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshHit;
using engine::NavMeshObstacle;
using engine::NavMeshObstacleShape;
using engine::NavMeshPath;

bool Plane40() { return Geometry().Quad(0, 0, 40, 40, 0, NavArea::Walkable).Build(); }

// The 0.1 m reach also counts height, so points must lie close to the surface. Inside a hole the
// answer is still true within 0.1 m of its rim, which is why the tests probe well away from the
// edges.
bool OnMesh(const Vector3& p) {
  NavMeshHit hit;
  return NavMesh::SamplePosition(p, &hit, 0.1f, NavMesh::AllAreas);
}

// Returns -1 on failure, a value that fails both the "longer than" and the "near" checks. A
// partial path also counts as success, so a length alone does not prove that b was reached.
float PathLength(const Vector3& a, const Vector3& b) {
  NavMeshPath path;
  if (!NavMesh::CalculatePath(a, b, NavMesh::AllAreas, &path)) return -1;
  float len = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) len += glm::distance(path.corners[i - 1], path.corners[i]);
  return len;
}

using NavMeshObstacleTest = NavTest;

TEST_F(NavMeshObstacleTest, EnableSwitchCarvesAndRestores) {
  ASSERT_TRUE(Plane40());
  GameObject* go = GameObject::Create("Rock");
  go->transform().setPosition({20, 0.5f, 20});
  auto* rock = go->AddComponent<NavMeshObstacle>();
  rock->size = {20, 1, 1};
  EXPECT_TRUE(OnMesh({20, 0, 20}));  // carved at the next navigation update
  Frames(1);
  EXPECT_TRUE(rock->carved());
  EXPECT_FALSE(OnMesh({20, 0, 20}));
  // The box ends at z = 20.5 and the 0.5 m radius pushes the hole to 21, so 20.8 is off the mesh
  // and 22 is on it.
  EXPECT_FALSE(OnMesh({20, 0, 20.8f}));  // beside the box, within the agent radius
  EXPECT_TRUE(OnMesh({20, 0, 22}));
  // The rock spans x 10 to 30. Going round one end takes two legs of about 13.8 m plus 2 m
  // alongside, nearly 30 m against 20 m straight.
  EXPECT_GT(PathLength({20, 0, 10}, {20, 0, 30}), 25.0f);

  rock->setEnabled(false);
  Frames(1);
  EXPECT_FALSE(rock->carved());
  EXPECT_TRUE(OnMesh({20, 0, 20}));
  EXPECT_NEAR(PathLength({20, 0, 10}, {20, 0, 30}), 20.0f, 0.05f);

  rock->setEnabled(true);
  Frames(1);
  EXPECT_FALSE(OnMesh({20, 0, 20}));
  go->SetActive(false);  // the object's activation counts like the switch
  Frames(1);
  EXPECT_TRUE(OnMesh({20, 0, 20}));
  go->SetActive(true);
  go->SetActive(false);
  go->SetActive(true);  // flickering within a frame ends carved
  Frames(1);
  EXPECT_FALSE(OnMesh({20, 0, 20}));
}

TEST_F(NavMeshObstacleTest, MovingAndTurningReCarve) {
  ASSERT_TRUE(Plane40());
  GameObject* go = GameObject::Create("Log");
  go->transform().setPosition({10, 0.5f, 10});
  auto* log = go->AddComponent<NavMeshObstacle>();
  log->size = {1, 1, 8};  // long along its forward axis
  Frames(1);
  // The log reaches from z = 6 to 14 but only half a metre to either side of x = 10, so 3 m along
  // it is blocked and 3 m across it is free. The quarter turn below swaps the two answers.
  EXPECT_FALSE(OnMesh({10, 0, 13}));
  EXPECT_TRUE(OnMesh({13, 0, 10}));

  go->transform().setEulerAngles({0, 90, 0});  // forward now +X
  Frames(1);
  EXPECT_TRUE(OnMesh({10, 0, 13}));
  EXPECT_FALSE(OnMesh({13, 0, 10}));

  go->transform().setEulerAngles({0, 45, 0});  // forward along +X+Z
  Frames(1);
  // The offset (2.5, 2.5) lies 3.5 m along the turned log, inside its half length of 4. The
  // mirrored point is 3.5 m off its side, far beyond half the width plus the radius.
  EXPECT_FALSE(OnMesh({12.5f, 0, 12.5f}));
  EXPECT_TRUE(OnMesh({12.5f, 0, 7.5f}));

  go->transform().setPosition({30, 0.5f, 30});
  Frames(1);
  // One frame must both close the old hole and cut the new one.
  EXPECT_TRUE(OnMesh({10, 0, 10}));
  EXPECT_FALSE(OnMesh({30, 0, 30}));
}

TEST_F(NavMeshObstacleTest, CapsuleCarvesARoundHole) {
  ASSERT_TRUE(Plane40());
  GameObject* go = GameObject::Create("Tree");
  go->transform().setPosition({20, 1, 20});
  auto* tree = go->AddComponent<NavMeshObstacle>();
  tree->shape = NavMeshObstacleShape::Capsule;
  tree->radius = 1.0f;
  Frames(1);
  EXPECT_FALSE(OnMesh({20, 0, 20}));
  EXPECT_FALSE(OnMesh({21.2f, 0, 20}));
  // The hole's radius is 1 + 0.5 = 1.5 m. This point is 1.7 m from the centre, though 1.2 m on
  // each axis, so a square hole would have swallowed it.
  EXPECT_TRUE(OnMesh({21.2f, 0, 21.2f}));  // outside the circle, inside its square
  EXPECT_TRUE(OnMesh({22.0f, 0, 20}));
}

TEST_F(NavMeshObstacleTest, AgentUnderANewObstacleGoesOffTheMeshAndBack) {
  ASSERT_TRUE(Plane40());
  GameObject* agentGo = GameObject::Create("Agent");
  agentGo->transform().setPosition({20, 0, 20});
  auto* agent = agentGo->AddComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  GameObject* go = GameObject::Create("Hut");
  go->transform().setPosition({20, 1, 20});
  auto* hut = go->AddComponent<NavMeshObstacle>();
  hut->size = {6, 2, 6};
  Frames(3);
  // The hut covers x and z from 17 to 23, which leaves the nearest floor over 3 m away. The agent
  // is not moved out to it but stays in place, off the mesh.
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
  EXPECT_EQ(agent->transform().position(), (Vector3{20, 0, 20}));
  hut->setEnabled(false);
  Frames(1);
  EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshObstacleTest, WalkingAgentReplansWhenAnObstacleCutsItsPath) {
  ASSERT_TRUE(Plane40());
  GameObject* agentGo = GameObject::Create("Agent");
  agentGo->transform().setPosition({20, 0, 4});
  auto* agent = agentGo->AddComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->SetDestination({20, 0, 36}));
  Frames(30);
  GameObject* go = GameObject::Create("Gate");
  go->transform().setPosition({20, 0.5f, 20});
  // Added once the agent is already walking a straight path through z = 20. The gate spans x 8 to
  // 32, so the path it has is cut and it must find a way round an end.
  go->AddComponent<NavMeshObstacle>()->size = {24, 1, 1};
  bool crossed = false;
  for (int i = 0; i < 60 * 25; ++i) {
    Frames(1);
    const Vector3 p = agentGo->transform().position();
    // Half of the 24 m width and half of the 1 m depth: the box itself, without the radius. It is
    // tested every frame, since arriving alone would not show which way the agent went.
    if (std::fabs(p.x - 20) < 12 && std::fabs(p.z - 20) < 0.5f) crossed = true;
  }
  EXPECT_FALSE(crossed);
  EXPECT_LT(glm::distance(agentGo->transform().position(), Vector3{20, 0, 36}), 0.05f);
}

TEST_F(NavMeshObstacleTest, ObstaclesWaitForAMeshAndSurviveRebuilds) {
  GameObject* go = GameObject::Create("Rock");
  go->transform().setPosition({20, 0.5f, 20});
  go->AddComponent<NavMeshObstacle>()->size = {4, 1, 4};
  // A frame with an obstacle but no mesh to cut. The obstacle must not count as carved for good,
  // or the mesh built next would stay whole.
  Frames(1);
  ASSERT_TRUE(Plane40());
  Frames(1);
  EXPECT_FALSE(OnMesh({20, 0, 20}));
  ASSERT_TRUE(Plane40());
  // A build starts from the plain geometry, so the hole is gone until the next frame cuts it
  // again.
  EXPECT_TRUE(OnMesh({20, 0, 20}));
  Frames(1);
  EXPECT_FALSE(OnMesh({20, 0, 20}));
}

}  // namespace
}  // namespace navtest
