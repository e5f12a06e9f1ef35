// The rival crocodile's brain on the real rival prefab: speeds by level band, the follow step's
// 3 m rule, claiming prey through the search buffer and the area fallback.
#include "game/competition/Competitor.h"

#include <gtest/gtest.h>

#include <set>

#include "content/animators/animators.h"
#include "game/core/Constants.h"
#include "game/core/UserPrefs.h"
#include "game/npc/NPCManager.h"
#include "tests/game/npc/NPCWorld.h"

namespace game::testing {
namespace {

using LT = Constants::LevelType;
using engine::Vector3;

class RivalBrain : public NPCWorld {
 protected:
  void SetUp() override {
    NPCWorld::SetUp();
    content::RegisterAnimators();
    UserPrefs::ResetToDefaults();
    Constants::ResetSession();
    BuildFlatMesh(60.0f);
  }
  void TearDown() override {
    Constants::ResetSession();
    NPCWorld::TearDown();
  }

  Competitor* Rival(Vector3 at, bool following = true) {
    engine::GameObject* croc = Spawn(content::kRivalCrocodile, at);
    Frame();
    auto* brain = croc->GetComponent<Competitor>();
    if (following) brain->setStartFollow();
    return brain;
  }
  engine::GameObject* Human(Vector3 at) { return Spawn("NPC/Human_Tourist", at); }
  // The NPC manager with a human area holding `npcs` (moved under it).
  void HumanArea(const std::vector<engine::GameObject*>& npcs) {
    engine::CreationBatch batch;
    engine::GameObject* area = engine::GameObject::Create("HumansArea1");
    for (engine::GameObject* npc : npcs) npc->transform().SetParent(&area->transform(), true);
    engine::GameObject::Create("NPCManager")->AddComponent<NPCManager>()->HumansArea1 = area;
  }
  static bool Claimed(engine::GameObject* npc) { return npc->GetComponent<WanderingAI>()->isOccupied; }
};

TEST_F(RivalBrain, SpeedsAreDrawnFromTheLevelsBand) {
  Competitor* rival = Rival({0, 0, 0});
  struct Case {
    int level;
    std::set<float> speeds;
  };
  for (const Case& c : {Case{3, {2, 3, 4}}, Case{4, {2, 3, 4, 5, 6}}, Case{11, {2, 3, 4, 5, 6, 7, 8, 9}}}) {
    UserPrefs::currentLevel = c.level;
    std::set<float> seen;
    for (int i = 0; i < 400; ++i) {
      rival->RandomSpeed();
      seen.insert(rival->_agent->speed);
    }
    EXPECT_EQ(seen, c.speeds) << "level " << c.level;
  }
}

TEST_F(RivalBrain, WithinThreeMetresTheLastDestinationStays) {
  Constants::currentLevelType = LT::HUMAN_KILLING;
  struct Case {
    float distance;
    bool refreshed;
  };
  for (Case c : {Case{2.5f, false}, Case{3.5f, true}}) {
    SCOPED_TRACE(c.distance);
    Competitor* rival = Rival({0, 0, 0});
    const Vector3 elsewhere{-20, 0, -20};
    ASSERT_TRUE(rival->_agent->SetDestination(elsewhere));
    engine::GameObject* prey = Human({c.distance, 0, 0});
    rival->Target = &prey->transform();
    Frame();
    const Vector3 destination = rival->_agent->destination();
    EXPECT_EQ(engine::math::Distance(destination, prey->transform().position()) < 0.5f, c.refreshed);
    EXPECT_EQ(engine::math::Distance(destination, elsewhere) < 0.5f, !c.refreshed);
    engine::Destroy(&rival->gameObject());
    engine::Destroy(prey);
    Frame();
  }
}

TEST_F(RivalBrain, LevelsWithoutPreyKindsGiveNoTarget) {
  for (LT type : {LT::BOAT_DESTRUCTION, LT::Other_Target}) {
    Constants::currentLevelType = type;
    engine::GameObject* a = Human({6, 0, 0});
    engine::GameObject* b = Human({-6, 0, 0});
    HumanArea({a, b});
    Competitor* rival = Rival({0, 0, 10}, false);
    Run(Competitor::kStartWait + 2.0f);
    EXPECT_TRUE(rival->StartFollow);
    EXPECT_FALSE(rival->Target) << ToString(type);
    EXPECT_LT(engine::math::Distance(rival->transform().position(), {0, 0, 10}), 0.2f) << "it stays where it is";
    EXPECT_FALSE(Claimed(a) || Claimed(b));
    engine::Engine::Reset();
    BuildFlatMesh(60.0f);
  }
}

TEST_F(RivalBrain, TwoPreyForThreeRivalsLeaveTheThirdSearching) {
  Constants::currentLevelType = LT::HUMAN_KILLING;
  engine::GameObject* a = Human({10, 0, 0});
  engine::GameObject* b = Human({-10, 0, 0});
  Competitor* rivals[] = {Rival({0, 0, 12}), Rival({0, 0, 16}), Rival({0, 0, 20})};
  Frame();
  int hunting = 0;
  for (Competitor* r : rivals) hunting += r->Target ? 1 : 0;
  EXPECT_EQ(hunting, 2);
  EXPECT_TRUE(Claimed(a) && Claimed(b));
  EXPECT_NE(rivals[0]->Target.get(), rivals[1]->Target.get()) << "no prey is chased by two";
  Competitor* third = rivals[2]->Target ? (rivals[1]->Target ? rivals[0] : rivals[1]) : rivals[2];
  Run(0.5f);
  EXPECT_FALSE(third->Target) << "it keeps searching";
  EXPECT_TRUE(third->_wanderingAI) << "having looked at the claimed prey";
}

// Prey off the searched layers is out of the sphere's sight; only the area fallback sees it.
TEST_F(RivalBrain, PreyOnAnotherLayerIsFoundOnlyThroughItsArea) {
  Constants::currentLevelType = LT::HUMAN_KILLING;
  for (bool withArea : {false, true}) {
    SCOPED_TRACE(withArea ? "in an area" : "no area");
    engine::GameObject* a = Human({8, 0, 0});
    engine::GameObject* b = Human({-8, 0, 0});
    for (engine::GameObject* npc : {a, b}) npc->setLayer(0);
    if (withArea) HumanArea({a, b});
    Competitor* rival = Rival({0, 0, 0});
    Frame(3);
    if (withArea) {
      EXPECT_EQ(rival->Target.get(), &a->transform()) << "the area's first free child";
      EXPECT_TRUE(Claimed(a));
    } else {
      EXPECT_FALSE(rival->Target);
    }
    EXPECT_FALSE(Claimed(b));
    engine::Engine::Reset();
    BuildFlatMesh(60.0f);
  }
}

}  // namespace
}  // namespace game::testing
