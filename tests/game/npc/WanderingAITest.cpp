// The wandering brain on a flat walkable square: it keeps its destination until the NPC is
// within 2 m of it, then picks a new reachable point; a grabbed NPC stops choosing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "tests/game/npc/NPCWorld.h"

namespace game {
namespace {

using testing::NPCWorld;

class Wandering : public NPCWorld {
 protected:
  static constexpr float kHalf = 30.0f;  // metres: the walkable square spans ±30

  void SetUp() override {
    NPCWorld::SetUp();
    BuildFlatMesh(kHalf);
    npc = Spawn("NPC/Human_Tourist", {0, 0, 0});
    ai = npc->GetComponent<WanderingAI>();
    agent = npc->GetComponent<engine::NavMeshAgent>();
    agent->speed = 6.0f;  // quick, to reach a few points in a short test
    agent->acceleration = 50.0f;
  }
  static bool OnSquare(engine::Vector3 p) {
    return std::isfinite(p.x) && std::abs(p.x) <= kHalf && std::abs(p.z) <= kHalf && std::abs(p.y) < 0.5f;
  }

  engine::GameObject* npc = nullptr;
  WanderingAI* ai = nullptr;
  engine::NavMeshAgent* agent = nullptr;
};

TEST_F(Wandering, ANewPointIsChosenOnlyWithinTwoMetresOfTheLastOne) {
  int changes = 0;
  engine::Vector3 last = agent->destination();
  for (int frame = 0; frame < 60 * 40 && changes < 4; ++frame) {
    const bool near =
        agent->hasPath() && !agent->pathPending() && agent->remainingDistance() < WanderingAI::kArrivalDistance;
    Frame();
    const engine::Vector3 now = agent->destination();
    if (now == last) continue;
    if (agent->hasPath() || agent->pathPending()) {
      if (changes > 0) {
        EXPECT_TRUE(near) << "a new destination while " << agent->remainingDistance() << " m away";
      }
      EXPECT_TRUE(OnSquare(now));
      ++changes;
    }
    last = now;
  }
  EXPECT_GE(changes, 3) << "the NPC keeps wandering";
}

TEST_F(Wandering, AGrabbedNPCKeepsItsLastDestination) {
  Run(0.2f);
  auto* removal = npc->GetComponent<NPCDestroyController>();
  removal->isGrabbed = true;
  const engine::Vector3 held = agent->destination();
  Run(20.0f);  // long enough to arrive
  EXPECT_LT(agent->remainingDistance(), WanderingAI::kArrivalDistance);
  EXPECT_EQ(agent->destination(), held);
}

TEST_F(Wandering, ANonMovingNPCChoosesNothing) {
  ai->isMove = false;
  agent->ResetPath();
  Run(1.0f);
  EXPECT_FALSE(agent->hasPath());
  ai->isMove = true;  // the beach-ball game breaking up
  Run(0.2f);
  EXPECT_TRUE(agent->hasPath() || agent->pathPending());
}

TEST_F(Wandering, RandomPointsLieOnTheMeshOrAreInfiniteWithoutOne) {
  for (int i = 0; i < 50; ++i)
    EXPECT_TRUE(OnSquare(WanderingAI::RandomNavSphere({0, 0, 0}, 20.0f, engine::NavMesh::AllAreas)));
  engine::NavMesh::Clear();
  EXPECT_FALSE(std::isfinite(WanderingAI::RandomNavSphere({0, 0, 0}, 20.0f, engine::NavMesh::AllAreas).x));
}

}  // namespace
}  // namespace game
