// The rival crocodile's brain on the real rival prefab: speeds by level band, the follow step's
// 3 m rule, claiming prey through the search buffer and the area fallback; and the menu scene's
// show crocodile with its feeding.
#include "game/competition/Competitor.h"

#include <gtest/gtest.h>

#include <set>

#include "content/animators/animators.h"
#include "engine/core/scene.h"
#include "game/competition/AiMenuSpawnManager.h"
#include "game/competition/MainMenuAssignTarget.h"
#include "game/core/Constants.h"
#include "game/core/UserPrefs.h"
#include "game/npc/NPCManager.h"
#include "tests/game/npc/NPCWorld.h"

namespace game::testing {
namespace {

using LT = Constants::LevelType;
using engine::Vector3;

// Puts the rival crocodile on a flat navigation mesh with real human prefabs and watches whom it
// hunts, where it heads and when it bites. Rival spawns one and can skip its start wait, Human
// adds prey, and HumanArea gives the manager an area to fall back on. Prey is claimed through a
// flag on the prey itself, which is how several rivals share the supply. The menu tests reuse this
// fixture and add the target chooser and the spawner that keep a show crocodile fed.
class RivalBrain : public NPCWorld {
 protected:
  void SetUp() override {
    NPCWorld::SetUp();
    content::RegisterAnimators();
    UserPrefs::ResetToDefaults();
    // Preferences and session values are static and outlive a test, so a level type left by one
    // would change which prey the next one's rivals look for.
    Constants::ResetSession();
    BuildFlatMesh(60.0f);
  }
  void TearDown() override {
    Constants::ResetSession();
    NPCWorld::TearDown();
  }

  // One frame runs before following is switched on, so the prefab's components have started by
  // then. With following set to false the rival goes through its own start wait, which the test
  // then has to run out.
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
    // Keeps the world position, so prey stays where the test put it when it moves under the area.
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
    // If the draw is even, the widest band has eight speeds, and the chance that 400 draws miss
    // one of them is negligible. Comparing whole sets catches a missing speed as well as one
    // outside the band.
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
    // About 30 m from the prey in both cases, so a destination can't be within 0.5 m of both
    // places and the two checks below can't pass together.
    const Vector3 elsewhere{-20, 0, -20};
    ASSERT_TRUE(rival->_agent->SetDestination(elsewhere));
    engine::GameObject* prey = Human({c.distance, 0, 0});
    // The target is set by hand, so the case tests the follow step alone and does not depend on
    // the search.
    rival->Target = &prey->transform();
    Frame();
    const Vector3 destination = rival->_agent->destination();
    EXPECT_EQ(engine::math::Distance(destination, prey->transform().position()) < 0.5f, c.refreshed);
    EXPECT_EQ(engine::math::Distance(destination, elsewhere) < 0.5f, !c.refreshed);
    // Both go before the next case, which would otherwise start with an old rival and old prey at
    // the same spots.
    engine::Destroy(&rival->gameObject());
    engine::Destroy(prey);
    Frame();
  }
}

// A rival has no bite button: the grab itself has to show the bite.
TEST_F(RivalBrain, AGrabMakesTheRivalBiteAndPauseBeforeItFollowsAgain) {
  Constants::currentLevelType = LT::HUMAN_KILLING;
  Competitor* rival = Rival({0, 0, 0});
  engine::Animator& animator = *rival->_anim;
  Human({0, 0, 2});
  // Counts the blend into the bite as well as the state itself, since during a transition the
  // current state is still the one being left.
  auto biting = [&] {
    return animator.GetCurrentAnimatorStateInfo(0).IsName("BiteHigh") ||
           (animator.IsInTransition(0) && animator.GetNextAnimatorStateInfo(0).IsName("BiteHigh"));
  };
  bool bit = false;
  // Stops at the first frame that shows the bite, so the times below run from about the moment of
  // the grab.
  for (int i = 0; i < 30 && !bit; ++i) {
    Frame();
    bit = biting();
  }
  EXPECT_TRUE(bit) << "the rival bites its prey";
  EXPECT_FALSE(rival->StartFollow);
  Run(1.0f);
  EXPECT_FALSE(animator.GetBool("Bite")) << "the bite state clears the grab's flag";
  EXPECT_FALSE(biting()) << "one bite per grab";
  // Together with the second above this makes 3.2 s since the bite showed, just past the
  // three-second pause.
  Run(2.2f);
  EXPECT_TRUE(rival->StartFollow) << "following again three seconds after the grab";
}

TEST_F(RivalBrain, LevelsWithoutPreyKindsGiveNoTarget) {
  for (LT type : {LT::BOAT_DESTRUCTION, LT::Other_Target}) {
    Constants::currentLevelType = type;
    engine::GameObject* a = Human({6, 0, 0});
    engine::GameObject* b = Human({-6, 0, 0});
    HumanArea({a, b});
    // Placed off the line between the two humans and left to its own start wait, so following
    // begins the normal way and the missing target can't be put down to a rival that had not
    // started.
    Competitor* rival = Rival({0, 0, 10}, false);
    Run(Competitor::kStartWait + 2.0f);
    EXPECT_TRUE(rival->StartFollow);
    EXPECT_FALSE(rival->Target) << ToString(type);
    EXPECT_LT(engine::math::Distance(rival->transform().position(), {0, 0, 10}), 0.2f) << "it stays where it is";
    EXPECT_FALSE(Claimed(a) || Claimed(b));
    // The reset clears the whole scene, and the mesh is built again because the next round's rival
    // needs ground to stand on.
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
  // Picks the rival left without prey, whichever it is: with rivals 0 and 2 hunting, the last has
  // a target and the middle one has none, so the middle one is chosen. This relies on exactly two
  // of them hunting.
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
    // Layer 0 is outside the layers the sphere search looks at, so these humans can be reached
    // only by way of their area.
    for (engine::GameObject* npc : {a, b}) npc->setLayer(0);
    if (withArea) HumanArea({a, b});
    Competitor* rival = Rival({0, 0, 0});
    Frame(3);
    if (withArea) {
      // Both humans are 8 m away, so distance can't decide between them; the first one moved under
      // the area is taken.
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

// ---- the menu scene's show crocodiles ------------------------------------------------------------

class MenuFeeding : public RivalBrain {
 protected:
  // A show crocodile with its target chooser and two spawn points, and the replacement spawner.
  void BuildShow() {
    engine::CreationBatch batch;
    croc = engine::Instantiate(engine::Resources::Load(content::kRivalCrocodile), Vector3{0, 0, 0},
                               engine::math::kIdentity);
    // Set inside the batch, before any frame, so the crocodile starts as a menu crocodile.
    croc->GetComponent<Competitor>()->isMainMenu = true;
    chooser = croc->AddComponent<MainMenuAssignTarget>();
    chooser->allNPC = {engine::Resources::Load("NPC/Human_Tourist"), engine::Resources::Load("NPC/Human_Surfer")};
    for (float x : {-12.0f, 12.0f}) {
      engine::GameObject* p = engine::GameObject::Create("Point");
      p->transform().setPosition({x, 0, 10});
      chooser->spawningPointsAndMovementPoints.emplace_back(p);
    }
    auto* spawner = engine::GameObject::Create("AiMenuSpawnManager")->AddComponent<AiMenuSpawnManager>();
    // The places run along x from -20 in steps of 10, all at z = -15, while the chooser's points
    // lie at z = 10. The spawner's humans are fishermen, which the chooser's list does not have,
    // so both place and name tell who put a human out.
    for (int i = 0; i < AiMenuSpawnManager::kSpawnChoices; ++i) {
      engine::GameObject* p = engine::GameObject::Create("AiPosition");
      p->transform().setPosition({-20.0f + 10.0f * i, 0, -15});
      spawner->AiPosition.emplace_back(&p->transform());
      spawner->AiPrefebs.push_back(engine::Resources::Load("NPC/Human_Fisherman"));
    }
  }
  static std::vector<engine::GameObject*> Humans() { return engine::GameObject::FindGameObjectsWithTag("Enemy"); }

  // Both pointers are filled by BuildShow; in the test that builds the show inside a scene load
  // they are null until that load has run.
  engine::GameObject* croc = nullptr;
  MainMenuAssignTarget* chooser = nullptr;
};

TEST_F(MenuFeeding, TheChooserFeedsItsCrocodileWheneverNoHumanIsLeft) {
  BuildShow();
  Frame();
  ASSERT_EQ(Humans().size(), 1u) << "its first frame hands it one";
  auto* brain = croc->GetComponent<Competitor>();
  EXPECT_EQ(brain->Target.get(), &Humans().front()->transform());
  Frame(5);
  EXPECT_EQ(Humans().size(), 1u) << "none while a human is about";
  engine::Destroy(Humans().front());
  Frame(2);
  ASSERT_EQ(Humans().size(), 1u);
  EXPECT_EQ(brain->Target.get(), &Humans().front()->transform());

  AiMenuSpawnManager::Instance->SpawnAi();
  ASSERT_EQ(Humans().size(), 2u);
  // Read before another frame runs, so the new human has not walked yet and the exact comparison
  // holds.
  EXPECT_EQ(Humans().back()->transform().position().z, -15.0f) << "at one of the four places";
}

TEST_F(MenuFeeding, TheShowCrocodileRunsAtMenuSpeedAndItsMealBringsAReplacement) {
  // Here the show is built by a scene load rather than directly, so the crocodile starts inside a
  // registered scene.
  engine::SceneManager::Register(1, "Plugins", [this] {
    BuildFlatMesh(60.0f);  // a scene load drops the last scene's mesh
    BuildShow();
  });
  engine::SceneManager::LoadNow(1);
  Frame();
  auto* brain = croc->GetComponent<Competitor>();
  EXPECT_TRUE(brain->isMenuScenes);
  EXPECT_TRUE(brain->StartFollow) << "no start wait in the menu";
  EXPECT_EQ(brain->_agent->speed, Competitor::kMenuSpeed);
  // Only fishermen are counted, so humans handed out by the chooser don't pass for replacements.
  // The count is taken before the run because the test asks for more than were there already.
  int spawnedBefore = 0;
  for (engine::GameObject* h : Humans()) spawnedBefore += h->name() == "Human_Fisherman";
  Run(15.0f);
  int spawned = 0;
  for (engine::GameObject* h : Humans()) spawned += h->name() == "Human_Fisherman";
  EXPECT_GT(spawned, spawnedBefore) << "it caught its prey, and the spawner put a new one out";
}

}  // namespace
}  // namespace game::testing
