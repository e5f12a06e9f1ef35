// Agents: reaching destinations round obstacles, stopping, the off-mesh and failed cases,
// outside moves, area masks and mesh changes.
#include "engine/navigation/navmesh_agent.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/navigation/navigation_system.h"
#include "engine/navigation/navmesh_obstacle.h"
#include "nav_fixture.h"

namespace navtest {
namespace {

using engine::GameObject;
namespace NavArea = engine::NavArea;
namespace NavAreaMask = engine::NavAreaMask;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshObstacle;
using engine::NavMeshPathStatus;

// Stands for "no known distance": agents report it while a path is pending and while they are off
// the mesh. The tests compare it with EXPECT_EQ, since a near comparison would subtract infinity
// from infinity and get NaN.
constexpr float kInf = std::numeric_limits<float>::infinity();

// NaN makes every ordering comparison false, so a NaN position would slip through the "inside the
// wall" check below. Walk loops have to test this first.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The position is set before the component is added, because several tests expect isOnNavMesh() to
// be true straight away, without running a frame in between.
NavMeshAgent* MakeAgent(const Vector3& at, const char* name = "Agent") {
  GameObject* go = GameObject::Create(name);
  go->transform().setPosition(at);
  return go->AddComponent<NavMeshAgent>();
}

// The size is a full extent, centred on the object: 16 at x = 20 spans 12 to 28. The hole appears
// in the mesh once a frame has run, so callers step one frame before they rely on it.
NavMeshObstacle* MakeWall(const Vector3& at, const Vector3& size) {
  GameObject* go = GameObject::Create("Wall");
  go->transform().setPosition(at);
  auto* o = go->AddComponent<NavMeshObstacle>();
  o->size = size;
  return o;
}

// The mesh ends an agent radius inside the quad, so with the 0.5 m radius the floor runs from
// about 0.5 to 39.5 on both axes.
bool Plane40() { return Geometry().Quad(0, 0, 40, 40, 0, NavArea::Walkable).Build(); }

using NavMeshAgentTest = NavTest;

// The wall fills x 12 to 28 and z 19.5 to 20.5. Widened by the 0.5 m radius, it forces a detour of
// two legs of about 11 m (8.5 across, 7 along) plus 2 m past the end, some 24 m in all. A result
// above 20 therefore proves that the plan saw the hole.
TEST_F(NavMeshAgentTest, WalksRoundAnObstacleAndStopsWithinStoppingDistance) {
  ASSERT_TRUE(Plane40());
  MakeWall({20, 0.5f, 20}, {16, 1, 1});  // across the straight line
  NavMeshAgent* agent = MakeAgent({20, 0, 12});
  agent->stoppingDistance = 1.0f;
  const Vector3 goal{20, 0, 28};
  Frames(1);  // carve
  ASSERT_TRUE(agent->SetDestination(goal));
  // SetDestination just files the request. The path is planned during the next frame, and until
  // then the distance has to read as infinity, so that a caller testing "remaining <= stopping"
  // does not take a new order for an arrival.
  EXPECT_TRUE(agent->pathPending());
  EXPECT_EQ(agent->remainingDistance(), kInf);
  Frames(1);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_GT(agent->remainingDistance(), 20.0f);  // the straight line is 16 m

  // The distance left may never grow from one frame to the next, apart from 1 mm of rounding. A
  // jump upwards would mean a replan or a step backwards on a mesh that is not changing.
  float last = agent->remainingDistance();
  bool arrived = false;
  // 60 * 20 frames of 1/60 s give the agent 20 simulated seconds. The loop ends early on arrival,
  // and the assertion after it catches a timeout.
  for (int i = 0; i < 60 * 20 && !arrived; ++i) {
    Frames(1);
    const Vector3 p = agent->transform().position();
    ASSERT_TRUE(Finite(p));
    EXPECT_FALSE(std::fabs(p.x - 20) < 8 && std::fabs(p.z - 20) < 0.5f) << "inside the wall at " << p.x << "," << p.z;
    EXPECT_LE(agent->remainingDistance(), last + 1e-3f);
    last = agent->remainingDistance();
    arrived = agent->remainingDistance() <= agent->stoppingDistance;
  }
  ASSERT_TRUE(arrived);
  // One more second lets it brake. It has to settle about 1 m short of the goal, neither creeping
  // on to it nor halting early, and arriving does not drop the path.
  Frames(60);
  EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
  EXPECT_NEAR(glm::distance(agent->transform().position(), goal), agent->stoppingDistance, 0.2f);
  EXPECT_LT(glm::length(agent->velocity()), 0.05f);
  EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, IsStoppedHoldsItInPlaceAndClearingItResumes) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({5, 0, 20});
  ASSERT_TRUE(agent->SetDestination({35, 0, 20}));
  Frames(60);
  ASSERT_GT(agent->transform().position().x, 7.0f);
  agent->isStopped = true;
  // Stopping is a deceleration, not a freeze, so the reference position is taken after this second
  // and not at the moment the flag is set.
  Frames(60);  // brakes
  const Vector3 held = agent->transform().position();
  const float remaining = agent->remainingDistance();
  Frames(120);
  EXPECT_LT(glm::distance(agent->transform().position(), held), 1e-4f);
  // Exact zero is intended: the speed must reach rest and not fade towards it for ever, which
  // would let a held agent creep.
  EXPECT_EQ(glm::length(agent->velocity()), 0.0f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_NEAR(agent->remainingDistance(), remaining, 1e-3f);

  // A new destination while stopped is planned but not walked.
  ASSERT_TRUE(agent->SetDestination({35, 0, 30}));
  // Half a second is ample for planning, so an agent that ignored the flag for new destinations
  // would have left the held position by now.
  Frames(30);
  EXPECT_LT(glm::distance(agent->transform().position(), held), 1e-4f);

  // No further SetDestination follows: clearing the flag must be enough to start on the
  // destination given while stopped.
  agent->isStopped = false;
  Frames(60 * 15);
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3{35, 0, 30}), 0.1f);
}

TEST_F(NavMeshAgentTest, ArrivesAtItsDestinationAndBrakesToAHold) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({5, 0, 5});
  agent->speed = 6;
  ASSERT_TRUE(agent->SetDestination({30, 0, 25}));
  // The way is hypot(25, 20), about 32 m, which takes some 5.3 s at 6 m/s. The rest of the 10 s
  // leaves room for speeding up, braking and coming to rest.
  Frames(60 * 10);
  EXPECT_LT(agent->remainingDistance(), 0.02f);
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3{30, 0, 25}), 0.02f);
  EXPECT_EQ(glm::length(agent->velocity()), 0.0f);
  // It faced the way it went.
  const Vector3 f = agent->transform().forward();
  // A dot product of 0.95 allows about 18 degrees between the facing and the straight line from
  // start to goal.
  EXPECT_GT(glm::dot(f, glm::normalize(Vector3{25, 0, 20})), 0.95f);
}

TEST_F(NavMeshAgentTest, SpeedAndAccelerationLimitTheWalk) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({2, 0, 20});
  agent->speed = 2;
  agent->acceleration = 4;
  ASSERT_TRUE(agent->SetDestination({38, 0, 20}));
  Frames(6);  // 0.1 s: at most 0.4 m/s gained
  EXPECT_LE(glm::length(agent->velocity()), 0.4f + 0.05f);
  float top = 0;
  // At 4 m/s² the agent reaches 2 m/s after half a second, and in these 5 s it covers about 10 of
  // the 36 m, so braking at the goal cannot hide the top speed. The check after the loop is
  // two-sided: the limit must be reached and not passed.
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    top = std::max(top, glm::length(agent->velocity()));
  }
  EXPECT_NEAR(top, 2.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, BaseOffsetLiftsTheTransform) {
  ASSERT_TRUE(Geometry().Quad(0, 0, 40, 40, 1.0f, NavArea::Walkable).Build());
  NavMeshAgent* agent = MakeAgent({10, 1.0f, 10});
  agent->baseOffset = -0.5f;  // half sunk, as swimmers are
  ASSERT_TRUE(agent->isOnNavMesh());
  // The goal's height of 0 lies 1 m below the surface and is still accepted, as destinations are
  // moved to the mesh.
  ASSERT_TRUE(agent->SetDestination({20, 0, 10}));
  Frames(30);
  // Surface 1.0 plus offset -0.5 gives 0.5. The tolerance covers the voxelised mesh, whose height
  // only approximates the quad. nextPosition() has to include the same offset, or it would differ
  // from the transform by half a metre.
  EXPECT_NEAR(agent->transform().position().y, 0.5f, 0.15f);
  EXPECT_NEAR(agent->nextPosition().y, agent->transform().position().y, 1e-4f);
}

TEST_F(NavMeshAgentTest, OffTheMeshItStaysPutAndRefusesDestinations) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({200, 0, 200});
  EXPECT_FALSE(agent->isOnNavMesh());
  // The target itself is on the mesh; the refusal comes from the agent having no place on it to
  // start from.
  EXPECT_FALSE(agent->SetDestination({20, 0, 20}));
  Frames(30);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->pathPending());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), kInf);
  EXPECT_EQ(agent->velocity(), Vector3{0.0f});
  // Compared exactly, because an agent that is off the mesh must not write to its transform at
  // all.
  EXPECT_EQ(agent->transform().position(), (Vector3{200, 0, 200}));

  EXPECT_FALSE(agent->Warp({500, 0, 500}));
  EXPECT_FALSE(agent->isOnNavMesh());
  // Warp places the agent at once, with no frame needed, and drops it from 0.3 to the surface.
  // From here the distance reads 0 and not infinity: that is how "on the mesh without a path"
  // differs from "off the mesh".
  ASSERT_TRUE(agent->Warp({20, 0.3f, 20}));
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.15f);
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  EXPECT_TRUE(agent->SetDestination({30, 0, 20}));
}

TEST_F(NavMeshAgentTest, MovedOffTheMeshFromOutsideItGoesOffAndComesBack) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({10, 0, 10});
  ASSERT_TRUE(agent->SetDestination({30, 0, 30}));
  Frames(30);
  // This is some 60 m beyond the quad on both axes, too far to be pulled back to the floor. The
  // agent must give up its path and leave the transform where the caller put it.
  agent->transform().setPosition({100, 5, 100});  // thrown by physics, say
  Frames(10);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->transform().position(), (Vector3{100, 5, 100}));
  agent->transform().setPosition({20, 0.2f, 20});  // lands back on the beach
  // One frame near the floor is enough to return, without Warp. The old path was dropped, so a new
  // destination is needed to walk again.
  Frames(1);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({25, 0, 20}));
}

TEST_F(NavMeshAgentTest, TeleportedOnTheMeshItCarriesOnFromThere) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({5, 0, 5});
  ASSERT_TRUE(agent->SetDestination({35, 0, 5}));
  Frames(30);
  agent->transform().setPosition({5, 0, 35});
  Frames(1);
  // After one frame it must still be at z = 35. Falling back to about z = 5 would mean the agent
  // had overwritten the teleport with its own position. The destination survives the jump, and the
  // walk is now the diagonal of about 42 m.
  EXPECT_NEAR(agent->transform().position().z, 35, 0.1f);
  Frames(60 * 15);
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3{35, 0, 5}), 0.05f);
}

TEST_F(NavMeshAgentTest, SmallOutsideMovesAreOverriddenAndKeepThePath) {
  // A body under gravity pulls the transform down every step; the agent keeps it on the
  // surface and on its path.
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({5, 0, 20});
  ASSERT_TRUE(agent->SetDestination({35, 0, 20}));
  Frames(1);
  for (int i = 0; i < 60 * 5; ++i) {
    // Over 300 frames the shoves add up to 3 m sideways and would sink the body 15 m if the height
    // were not corrected every frame. Steering back to the path eats part of the sideways drift,
    // hence the check for 1 m and not 3.
    agent->transform().Translate({0, -0.05f, 0.01f}, engine::Space::World);  // and a sideways shove
    Frames(1);
    // A small push must not count as a teleport. Replanning on each one would leave the agent
    // waiting for paths all the time.
    ASSERT_FALSE(agent->pathPending());
    ASSERT_NEAR(agent->transform().position().y, 0.0f, 0.01f);
  }
  EXPECT_GT(agent->transform().position().z, 21.0f);  // the shoves count
  Frames(60 * 8);
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3{35, 0, 20}), 0.05f);
}

// Re-aims at a moving target every Update, as pursuers do.
class Chaser final : public engine::Component {
 public:
  // Both pointers must be set before the first frame, since Update uses them unchecked.
  NavMeshAgent* agent = nullptr;
  engine::Transform* target = nullptr;
  int pendingSeen = 0;
  void Update() override {
    // Read before the new request is made, so it shows whether the previous frame's request was
    // answered. After SetDestination it would be pending on every call.
    if (agent->pathPending()) ++pendingSeen;
    agent->SetDestination(target->position());
  }
};

TEST_F(NavMeshAgentTest, ChaserReAimingEveryFrameNeverWaitsForItsPath) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({5, 0, 5});
  GameObject* prey = GameObject::Create("Prey");
  prey->transform().setPosition({20, 0, 30});
  auto* chaser = agent->gameObject().AddComponent<Chaser>();
  chaser->agent = agent;
  chaser->target = &prey->transform();
  // The prey drifts 0.01 m per frame, 6 m over the 600 frames, from x = 20 to 26. That is slow
  // enough to be caught, so the final gap of 0.1 m tests the re-aiming and not the speed.
  for (int i = 0; i < 60 * 10; ++i) {
    prey->transform().Translate({0.01f, 0, 0}, engine::Space::World);
    Frames(1);
  }
  EXPECT_EQ(chaser->pendingSeen, 0);
  EXPECT_LT(glm::distance(agent->transform().position(), prey->transform().position()), 0.1f);
}

TEST_F(NavMeshAgentTest, RefusedDestinationsKeepTheCurrentPath) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({5, 0, 5});
  ASSERT_TRUE(agent->SetDestination({35, 0, 35}));
  Frames(1);
  const float nan = std::nanf("");
  // Two non-finite points, one 30 m above the floor and two about 20 m or more beyond its edge.
  // None of them may disturb the path planned before the loop.
  const Vector3 refused[] = {{nan, 0, 0}, {INFINITY, 0, 0}, {20, 30, 20}, {60, 0, 20}, {-20, 0, -20}};
  for (const Vector3& t : refused) EXPECT_FALSE(agent->SetDestination(t)) << t.x << "," << t.y << "," << t.z;
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  EXPECT_NEAR(agent->destination().x, 35, 1e-3f);
  // Near the mesh is near enough: the destination is the mesh point below.
  EXPECT_TRUE(agent->SetDestination({20, 3, 42}));
  // The point is 3 m up and 2.5 m past the mesh edge, about 3.9 m away, and is still accepted. The
  // stored destination is the edge itself: 40 minus the 0.5 m radius.
  EXPECT_NEAR(agent->destination().z, 39.5f, 0.3f);
}

TEST_F(NavMeshAgentTest, DisabledAgentNeitherMovesNorTakesDestinations) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({5, 0, 5});
  ASSERT_TRUE(agent->SetDestination({35, 0, 35}));
  Frames(10);
  agent->setEnabled(false);
  const Vector3 at = agent->transform().position();
  Frames(30);
  EXPECT_EQ(agent->transform().position(), at);
  EXPECT_FALSE(agent->SetDestination({20, 0, 20}));
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());

  agent->setEnabled(true);  // back on, with no path
  // Enabling puts the agent back on the mesh without a frame. The destination from before must be
  // forgotten, so the ten frames that follow may not move it.
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  Frames(10);
  EXPECT_LT(glm::distance(agent->transform().position(), at), 1e-3f);
}

TEST_F(NavMeshAgentTest, ResetPathBrakesAndReportsNoPath) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({5, 0, 20});
  ASSERT_TRUE(agent->SetDestination({35, 0, 20}));
  Frames(60);
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  // The path and its distance go at once while the agent is still moving. It then needs a moment
  // to brake, so the resting position is sampled a second later.
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  Frames(60);
  const Vector3 at = agent->transform().position();
  Frames(30);
  EXPECT_LT(glm::distance(agent->transform().position(), at), 1e-4f);
  EXPECT_LT(at.x, 20.0f);
}

TEST_F(NavMeshAgentTest, LandAgentStopsAtTheShoreWhileASwimmerCrosses) {
  // Two beaches joined only by sea.
  ASSERT_TRUE(Geometry()
                  .Quad(0, 0, 20, 20, 0, NavArea::Walkable)
                  .Quad(20, 0, 30, 20, 0, NavArea::Water)
                  .Quad(30, 0, 50, 20, 0, NavArea::Walkable)
                  .Build());
  NavMeshAgent* walker = MakeAgent({5, 0, 10}, "Walker");
  walker->areaMask = NavAreaMask::Land;
  NavMeshAgent* swimmer = MakeAgent({5, 0, 10}, "Swimmer");
  // Accepted although the land mask leaves no way across: the destination is on the mesh, and the
  // planner answers with a path to the nearest point it can reach.
  ASSERT_TRUE(walker->SetDestination({45, 0, 10}));
  ASSERT_TRUE(swimmer->SetDestination({45, 0, 10}));
  float walkerMaxX = 0;
  for (int i = 0; i < 60 * 20; ++i) {
    Frames(1);
    // The maximum is taken every frame, so a walker that stepped into the sea and came back would
    // still be caught. It has to end between x = 19 and the shore at 20.
    walkerMaxX = std::max(walkerMaxX, walker->transform().position().x);
  }
  EXPECT_EQ(walker->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_LE(walkerMaxX, 20.01f);
  EXPECT_GT(walkerMaxX, 19.0f);
  EXPECT_EQ(swimmer->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_LT(glm::distance(swimmer->transform().position(), Vector3{45, 0, 10}), 0.05f);
}

TEST_F(NavMeshAgentTest, AgentsMadeBeforeTheMeshArePlacedWhenItIsBuilt) {
  NavMeshAgent* agent = MakeAgent({10, 0, 10});
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({20, 0, 20}));
  Frames(5);
  EXPECT_EQ(agent->transform().position(), (Vector3{10, 0, 10}));
  ASSERT_TRUE(Plane40());
  // No frame runs between the build and this check, so building the mesh must itself place the
  // agents that are waiting for one.
  EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, RebuildingTheMeshKeepsAgentsGoing) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({5, 0, 5});
  ASSERT_TRUE(agent->SetDestination({35, 0, 35}));
  Frames(60);
  ASSERT_TRUE(Plane40());
  EXPECT_TRUE(agent->isOnNavMesh());
  // The old path refers to the replaced mesh and cannot be followed any further. The destination
  // is kept and queued again, which shows as pending until the next frame plans it.
  EXPECT_TRUE(agent->pathPending());
  Frames(60 * 15);
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3{35, 0, 35}), 0.05f);

  NavMesh::Clear();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(agent->remainingDistance(), kInf);
  // Frames must also run with a live agent and no mesh under it.
  Frames(5);
}

TEST_F(NavMeshAgentTest, UnloadingTheSceneDropsItsMesh) {
  // A failed ASSERT inside the lambda leaves just the lambda, so the exists() check after the load
  // is what catches a scene without a mesh.
  engine::SceneManager::Register(0, "NavA", [] { ASSERT_TRUE(Plane40()); });
  engine::SceneManager::Register(1, "NavB", [] {});
  engine::SceneManager::LoadNow(0);
  Frames(1);
  EXPECT_TRUE(NavMesh::exists());
  engine::SceneManager::LoadNow(1);
  Frames(1);
  EXPECT_FALSE(NavMesh::exists());
  engine::SceneManager::Clear();
}

TEST_F(NavMeshAgentTest, ManyAgentsAllGetPlacedAndPaths) {
  ASSERT_TRUE(Plane40());
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 300; ++i) {
    // Integer division lays out 10 rows of 30: x runs from 1 to 35.8 and z from 1 to 10. Every
    // agent heads straight up its column, so ten of them share each goal.
    agents.push_back(MakeAgent({1.0f + (i % 30) * 1.2f, 0, 1.0f + static_cast<float>(i / 30)}));
    ASSERT_TRUE(agents.back()->SetDestination({1.0f + (i % 30) * 1.2f, 0, 38}));
  }
  // Counted before any frame has run: agents join the mesh as they are created.
  EXPECT_EQ(engine::NavigationSystem::Get().onMeshCount(), 300);
  Frames(60 * 15);
  for (NavMeshAgent* a : agents) {
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->pathPending());
    // All ten agents of a column must get within half a metre of the shared goal line, so those
    // arriving first may not hold up the others.
    EXPECT_GT(a->transform().position().z, 37.5f);
  }
}

TEST_F(NavMeshAgentTest, DestroyingAWalkingAgentIsClean) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* a = MakeAgent({5, 0, 5});
  NavMeshAgent* b = MakeAgent({6, 0, 5});
  ASSERT_TRUE(a->SetDestination({35, 0, 35}));
  ASSERT_TRUE(b->SetDestination({35, 0, 5}));
  engine::Destroy(&a->gameObject());
  Frames(1);
  // The count is read after a frame has passed since Destroy, and the pointer to the destroyed
  // agent is not used again. The other agent's path must survive the removal.
  EXPECT_EQ(engine::NavigationSystem::Get().agentCount(), 1);
  Frames(60 * 12);
  EXPECT_LT(glm::distance(b->transform().position(), Vector3{35, 0, 5}), 0.05f);
}

TEST_F(NavMeshAgentTest, PausedTimeFreezesAgentsButPlansPaths) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({5, 0, 5});
  engine::Time::setTimeScale(0);
  ASSERT_TRUE(agent->SetDestination({35, 0, 5}));
  Frames(30);
  EXPECT_FALSE(agent->pathPending());
  // With time scale 0 the frames advance no game time, yet the plan is made: 35 - 5 = 30 m, all of
  // it still ahead.
  EXPECT_NEAR(agent->remainingDistance(), 30, 0.1f);
  EXPECT_EQ(agent->transform().position(), (Vector3{5, 0, 5}));
  engine::Time::setTimeScale(1);
}

TEST_F(NavMeshAgentTest, UpdatePositionOffLeavesTheTransformToTheCaller) {
  ASSERT_TRUE(Plane40());
  NavMeshAgent* agent = MakeAgent({5, 0, 5});
  agent->updatePosition = false;
  ASSERT_TRUE(agent->SetDestination({35, 0, 5}));
  Frames(60);
  EXPECT_EQ(agent->transform().position(), (Vector3{5, 0, 5}));
  // The simulated position walks on while the transform stays behind. The growing gap between them
  // must not be taken for an outside move, which would pull the agent back to the start.
  EXPECT_GT(agent->nextPosition().x, 6.0f);
}

TEST_F(NavMeshAgentTest, PathLongerThanACorridorStillArrives) {
  // Tiny tiles along a 500 m causeway: the path has more polygons than a corridor holds.
  Geometry g;
  g.Quad(0, 0, 500, 3, 0, NavArea::Walkable);
  g.input.cellSize = 0.1f;
  // A tile is 16 cells of 0.1 m, so 1.6 m wide, and 500 m needs over 312 of them in a row.
  g.input.tileSize = 16;
  ASSERT_TRUE(g.Build());
  ASSERT_GT(NavMesh::info().tiles, 300);
  NavMeshAgent* agent = MakeAgent({1, 0, 1.5f});
  agent->speed = 50;
  agent->acceleration = 200;
  ASSERT_TRUE(agent->SetDestination({499, 0, 1.5f}));
  Frames(1);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // The distance has to cover the whole 498 m and not end where the stored corridor does. At 50
  // m/s the walk takes about 10 of the 20 s allowed.
  EXPECT_GT(agent->remainingDistance(), 400.0f);
  Frames(60 * 20);
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3{499, 0, 1.5f}), 0.05f);
}

TEST_F(NavMeshAgentTest, SameSceneSameWalk) {
  // The mesh is voxelised on several threads; the walk must not depend on their timing.
  auto run = [] {
    // Removes the agents of the previous run, so that both runs start from the same scene.
    engine::Engine::Reset();
    Geometry g;
    g.Quad(0, 0, 60, 60, 0, NavArea::Walkable);
    for (int i = 0; i < 8; ++i)
      g.Block({6.0f + i * 6, -1, 10.0f + (i % 3) * 12}, {9.0f + i * 6, 2, 14.0f + (i % 3) * 12});
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
    // vector.
    EXPECT_TRUE(g.Build());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
      agents.push_back(MakeAgent({2.0f + i * 2.8f, 0, 2}));
      // Starts run from x = 2 to 55.2 and goals from 58 down to 4.8, so the routes cross each
      // other between the staggered blocks.
      agents.back()->SetDestination({58.0f - i * 2.8f, 0, 58});
    }
    Frames(240);
    std::vector<Vector3> out;
    // Positions are copied out because the next run resets the engine that these agents live in.
    for (NavMeshAgent* a : agents) out.push_back(a->transform().position());
    return out;
  };
  const std::vector<Vector3> first = run();
  const std::vector<Vector3> second = run();
  ASSERT_EQ(first.size(), second.size());
  // Bitwise repeatability is the point, so there is no tolerance. The last check rules out two
  // runs that match because nobody moved.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
  EXPECT_GT(glm::distance(first[0], Vector3{2, 0, 2}), 8.0f);  // they did walk
}

}  // namespace
}  // namespace navtest
