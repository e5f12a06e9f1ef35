// The patroller (AIController) and the armed pursuer (UnicornController): the distance
// boundaries, the way-point pause and the random patrol, the mode switches, the one-frame-late
// decision, the hits on the health bar, the patrol-only switch after the crocodile's death or
// the level's result, and the weapon drop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/npc/AIController.h"
#include "game/npc/UnicornController.h"
#include "tests/game/npc/FighterWorld.h"

namespace game::testing {
namespace {

class Pursuit : public FighterWorld {
 protected:
  void SetUp() override {
    FighterWorld::SetUp();
    StartFight();
    PlaceCrocodile({35, 0, 35});  // out of every brain's reach unless a test brings it
    stand = Point({0, 0, 0}, "Stand-in");
  }
  // A stand-in for the crocodile at `d` metres along +x from an NPC at the origin.
  void TargetAt(float d) { stand->transform().setPosition({d, 0, 0}); }

  engine::GameObject* stand = nullptr;
};

TEST_F(Pursuit, ThePatrollerChasesAtItsRadiusAndAttacksAtItsArrivalDistance) {
  AIController* ai = Fighter<AIController>({0, 0, 0});
  Frame();
  ai->target = &stand->transform();
  struct Case {
    float d;
    AIStates state;
  };
  for (Case c : {Case{5.0f, AIStates::Pursue}, Case{5.01f, AIStates::Patrol}, Case{1.0f, AIStates::Attack},
                 Case{1.01f, AIStates::Pursue}, Case{0.0f, AIStates::Attack}}) {
    TargetAt(c.d);
    EXPECT_EQ(ai->DecideState(), c.state) << c.d << " m";
    EXPECT_FLOAT_EQ(ai->distanceOfPlayer, c.d);
  }
  ai->target = nullptr;
  EXPECT_EQ(ai->DecideState(), AIStates::Patrol) << "no player: patrol";
}

TEST_F(Pursuit, TheArmedPursuerChasesInsideTenMetresAndAttacksAtFour) {
  UnicornController* u = Fighter<UnicornController>({0, 0, 0});
  Frame();
  u->target = &stand->transform();
  struct Case {
    float d;
    States state;
  };
  for (Case c : {Case{10.0f, States::PETROL}, Case{9.99f, States::PURSUE}, Case{4.0f, States::ATTACK},
                 Case{4.01f, States::PURSUE}}) {
    TargetAt(c.d);
    EXPECT_EQ(u->Decide(), c.state) << c.d << " m";
  }
}

TEST_F(Pursuit, ModeSwitchesTouchTheAnimatorAndAgentOnlyOnAChange) {
  AIController* ai = Fighter<AIController>({0, 0, 0});
  UnicornController* u = Fighter<UnicornController>({0, 0, 20});
  Frame();
  ai->target = &stand->transform();
  u->target = &stand->transform();
  engine::Animator* aiAnim = ai->animator.get();
  engine::Animator* uAnim = u->animator.get();

  TargetAt(3.0f);  // pursued by the patroller; the pursuer, 20 m off, patrols
  Frame(2);
  EXPECT_TRUE(ai->Running());
  EXPECT_TRUE(aiAnim->GetBool("Run"));
  EXPECT_FLOAT_EQ(ai->navMeshAgent->speed, ai->runSpeed);
  EXPECT_TRUE(u->Walking());
  // Someone else changes them: the same state on the next frames leaves them so.
  aiAnim->SetBool("Run", false);
  ai->navMeshAgent->speed = 42.0f;
  uAnim->SetBool("Walk", false);
  u->navMeshAgent->speed = 42.0f;
  Frame(3);
  EXPECT_FALSE(aiAnim->GetBool("Run"));
  EXPECT_FLOAT_EQ(ai->navMeshAgent->speed, 42.0f);
  EXPECT_FALSE(uAnim->GetBool("Walk"));
  EXPECT_FLOAT_EQ(u->navMeshAgent->speed, 42.0f);

  TargetAt(0.5f);  // a change: the attack switch clears the others and stops the agent
  Frame();
  EXPECT_TRUE(ai->Attacking());
  EXPECT_FALSE(ai->Running());
  EXPECT_TRUE(aiAnim->GetBool("Attack"));
  EXPECT_FALSE(aiAnim->GetBool("Walk"));
  EXPECT_FLOAT_EQ(ai->navMeshAgent->speed, 0.0f);
}

TEST_F(Pursuit, TheArmedPursuerActsOneFrameBehindItsDecision) {
  UnicornController* u = Fighter<UnicornController>({0, 0, 0});
  Frame();
  u->target = &stand->transform();
  TargetAt(3.0f);
  Frame();  // acts on PETROL (decided at start), then decides ATTACK
  EXPECT_EQ(u->currentState, States::ATTACK);
  EXPECT_TRUE(u->Walking());
  EXPECT_FALSE(u->Attcking());
  EXPECT_FALSE(u->animator->GetBool("Attack"));
  Frame();
  EXPECT_TRUE(u->Attcking());
  EXPECT_TRUE(u->animator->GetBool("Attack"));
  EXPECT_FLOAT_EQ(u->navMeshAgent->speed, 0.0f);

  TargetAt(30.0f);
  Frame();  // still attacks this frame
  EXPECT_TRUE(u->Attcking());
  Frame();
  EXPECT_TRUE(u->Walking());
  EXPECT_FALSE(u->animator->GetBool("Attack"));
}

TEST_F(Pursuit, APatrolWaitsAtAReachedWayPointFromTheFirstArrivedFrame) {
  AIController* ai = Fighter<AIController>({0, 0, 0});
  ai->waypoints = {Point({0, 0, 0}), Point({8, 0, 0})};
  ai->waypointPauseDuration = 1.5f;
  ai->navMeshAgent->speed = 8.0f;
  Frame();
  ai->target = nullptr;  // nothing to chase

  // Standing without a path counts as arrived; the first wait runs from game time 0.
  float firstDeparture = -1;
  float arrived = -1, secondDeparture = -1;
  engine::Vector3 last = ai->navMeshAgent->destination();
  while (engine::Time::time() < 12.0f && secondDeparture < 0) {
    const float before = engine::Time::time();
    const bool wasArrived = ai->Arrived();
    Frame();
    const engine::Vector3 now = ai->navMeshAgent->destination();
    const bool changed = engine::math::Distance(now, last) > 0.5f;
    last = now;
    if (changed && firstDeparture < 0) {
      firstDeparture = engine::Time::time();
    } else if (firstDeparture >= 0 && arrived < 0 && wasArrived && ai->waypointReachedTime != -1.0f) {
      arrived = before;
    } else if (changed && arrived >= 0) {
      secondDeparture = engine::Time::time();
    }
  }
  ASSERT_GE(firstDeparture, 0);
  EXPECT_GE(firstDeparture, 1.5f);
  EXPECT_LE(firstDeparture, 1.5f + 2 * kDt);
  ASSERT_GE(arrived, 0) << "the NPC reaches the far way-point";
  ASSERT_GE(secondDeparture, 0);
  EXPECT_NEAR(secondDeparture - arrived, 1.5f + kDt, 2 * kDt) << "the pause starts at the first arrived frame";
  EXPECT_EQ(ai->waypointIndex, 0);
}

TEST_F(Pursuit, ARandomPatrolOfOnePointStaysAtIndexZeroWithoutRedrawing) {
  AIController* ai = Fighter<AIController>({0, 0, 0});
  UnicornController* u = Fighter<UnicornController>({0, 0, 30});
  ai->waypoints = {Point({1, 0, 0})};
  u->waypoints = {Point({0, 0, 31})};
  ai->randomPatrol = u->randomPatrol = true;
  u->waypointIndex = 3;  // out of the route: sends the pursuer to its own place first
  Frame();
  ai->target = u->target = nullptr;
  Run(3.0f);  // would hang in an endless draw
  EXPECT_EQ(ai->waypointIndex, 0);
  EXPECT_EQ(u->waypointIndex, 0);

  // Two points: every new draw differs from the last.
  u->waypoints = {Point({2, 0, 30}), Point({-2, 0, 30})};
  u->waypointPauseDuration = 0.0f;
  u->walkSpeed = 6.0f;
  u->Walking(false);  // re-arm the switch so the new speed applies
  std::int32_t previous = u->waypointIndex;
  int changes = 0;
  for (int i = 0; i < 600; ++i) {
    Frame();
    if (u->waypointIndex != previous) ++changes;
    previous = u->waypointIndex;
  }
  EXPECT_GE(changes, 2);
}

TEST_F(Pursuit, HitsTakeTheirShareUntilTheBarIsEmpty) {
  AIController* ai = Fighter<AIController>({0, 0, 5});
  UnicornController* u = Fighter<UnicornController>({0, 0, -5});
  Frame();
  hub->setHealth(0.5f);
  ai->Attack();
  EXPECT_FLOAT_EQ(Health(), 0.4f);
  u->AttackPlayer();
  EXPECT_FLOAT_EQ(Health(), 0.3f);
  EXPECT_TRUE(croc->GetComponent<engine::Animator>()->GetBool("GetHit"));
  EXPECT_TRUE(player->hitEffect->activeSelf()) << "the crocodile flashes";

  hub->setHealth(0.05f);
  u->AttackPlayer();
  EXPECT_FLOAT_EQ(Health(), 0.0f);
  croc->GetComponent<engine::Animator>()->SetBool("GetHit", false);
  u->AttackPlayer();
  ai->Attack();
  EXPECT_FLOAT_EQ(Health(), 0.0f);
  EXPECT_FALSE(croc->GetComponent<engine::Animator>()->GetBool("GetHit")) << "no further hit lands";
}

// The level's fighters run their brains with the brains' own reach, pace and blow.
TEST_F(Pursuit, TheLevelsFightersChaseAtTheirBrainsPaceAndEachBlowTakesATenth) {
  for (const char* kind : {"ArmedGuard", "Brawler", "Bull"}) {
    SCOPED_TRACE(kind);
    auto* u = SpawnFighter(kind, {0, 0, 0})->GetComponent<UnicornController>();
    ASSERT_NE(u, nullptr);
    Frame();
    u->target = &stand->transform();
    TargetAt(9.99f);
    u->Decide();
    Frame();
    EXPECT_TRUE(u->Running());
    EXPECT_FLOAT_EQ(u->navMeshAgent->speed, 5.0f);
    hub->setHealth(0.5f);
    u->AttackPlayer();
    EXPECT_FLOAT_EQ(Health(), 0.4f);
    hub->setHealth(0.05f);
    u->AttackPlayer();
    EXPECT_FLOAT_EQ(Health(), 0.0f) << "one blow empties a bar at 0.05";
    engine::Destroy(&u->gameObject());
    Frame();
  }
  auto* ai = SpawnFighter("Lifeguard", {0, 0, 0})->GetComponent<AIController>();
  ASSERT_NE(ai, nullptr);
  Frame();
  ai->target = &stand->transform();
  TargetAt(5.01f);
  EXPECT_EQ(ai->DecideState(), AIStates::Patrol);
  TargetAt(1.01f);
  EXPECT_EQ(ai->DecideState(), AIStates::Pursue);
  TargetAt(5.0f);
  Frame();
  EXPECT_TRUE(ai->Running());
  EXPECT_FLOAT_EQ(ai->navMeshAgent->speed, 3.0f);
  hub->setHealth(0.5f);
  ai->Attack();
  EXPECT_FLOAT_EQ(Health(), 0.4f);
}

TEST_F(Pursuit, EveryPursuerPatrolsAfterTheDeathOrTheResultEvenWithinAttackDistance) {
  for (const char* event : {"death", "result"}) {
    SCOPED_TRACE(event);
    SetUp();
    std::vector<UnicornController*> pursuers;
    PlaceCrocodile({0, 0, 0});
    for (float x : {-2.0f, 2.0f}) {
      UnicornController* u = Fighter<UnicornController>(engine::Vector3(x, 0, 1));
      u->waypoints = {Point({20, 0, 20})};
      pursuers.push_back(u);
    }
    Frame(3);
    for (UnicornController* u : pursuers) ASSERT_TRUE(u->Attcking());
    if (std::string(event) == "death") {
      hub->setHealth(0.0f);
      Frame();  // the hub sees the empty bar and raises both events
      EXPECT_FALSE(hub->isPlayerAllive);
    } else {
      EventHandler::OnLevelResult.Raise();
    }
    Frame(3);
    for (UnicornController* u : pursuers) {
      EXPECT_TRUE(u->isOnlyPatrol);
      EXPECT_EQ(u->currentState, States::PETROL);
      EXPECT_TRUE(u->Walking());
      EXPECT_FALSE(u->animator->GetBool("Attack"));
      EXPECT_TRUE(u->navMeshAgent->hasPath() || u->navMeshAgent->pathPending()) << "walks to its way-point";
    }
  }
}

TEST_F(Pursuit, AGrabbedPursuerThrowsItsWeaponOnlyWhenItCarriesOne) {
  for (bool armed : {true, false}) {
    SCOPED_TRACE(armed ? "armed" : "unarmed");
    UnicornController* u = Fighter<UnicornController>({3, 0, 3});
    engine::GameObject* weapon = engine::GameObject::Create("Machete");
    weapon->transform().SetParent(&u->transform(), false);
    weapon->transform().setLocalPosition({0.3f, 1.0f, 0});
    u->weapon = weapon;
    u->isWeapon = armed;
    Frame();
    croc->transform().setRotation(engine::math::Euler(0, 90, 0));  // forward is +x
    u->SetRotateAllow(false);
    u->ThisAiDied(croc->transform());
    EXPECT_FALSE(u->isRotateAllow);
    auto* body = weapon->GetComponent<engine::Rigidbody>();
    if (!armed) {
      EXPECT_EQ(weapon->transform().parent(), &u->transform());
      EXPECT_EQ(body, nullptr);
      continue;
    }
    EXPECT_EQ(weapon->transform().parent(), nullptr);
    ASSERT_NE(body, nullptr);
    Frame(2);
    const engine::Vector3 v = body->velocity();
    EXPECT_GT(v.x, 1.0f) << "thrown along the crocodile's forward";
    EXPECT_NEAR(v.z, 0.0f, 0.3f);
  }
}

}  // namespace
}  // namespace game::testing
