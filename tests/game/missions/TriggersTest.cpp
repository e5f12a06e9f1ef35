// Scripted triggers, chests and collectibles in a real physics world: a mission trigger counts
// one step however many objects arrive together, a chest pays for every entry before it opens,
// a generic trigger only hears its tags, the collect sequence swaps to the last child.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/missions/GenericTrigger.h"
#include "game/missions/TriggerEnterScript.h"
#include "tests/game/core/TempDataFolder.h"

namespace game::testing {
namespace {

// A power of two, so that adding up frames in Run has no rounding error and one second is exactly
// 64 frames.
constexpr float kDt = 1.0f / 64;

class Triggers : public ::testing::Test {
 protected:
  // The manager is asked for after the resets, so that it is there before a trigger reports a
  // mission step.
  void SetUp() override {
    engine::Engine::Reset();
    UserPrefs::ResetToDefaults();
    Variables::Reset();
    GameManager::Instance();
  }
  void TearDown() override { engine::Engine::Reset(); }

  void Run(float seconds) {
    // Rounds up to whole frames: 0.1 s is 6.4 frames and so runs 7.
    for (float t = 0; t < seconds; t += kDt) engine::Engine::Get().Frame(kDt);
  }
  engine::GameObject* Volume(const std::string& name, engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().setPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setIsTrigger(true);
    // A cube of side 2 centred on the object, so it reaches 1 to each side of `at`.
    box->setSize({2, 2, 2});
    return go;
  }
  // A moving body of that tag, far away until Move puts it somewhere.
  engine::GameObject* Mover(const std::string& tag) {
    engine::GameObject* go = engine::GameObject::Create(tag + "Body");
    go->setTag(tag);
    // Parked well outside the volumes, which the tests place at the origin, so that no trigger
    // fires before Move.
    go->transform().setPosition({100, 0, 100});
    go->AddComponent<engine::SphereCollider>()->setRadius(0.3f);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    // Kinematic and without gravity, the body stays where Move puts it, and collisions don't push
    // it out of the volume.
    body->setIsKinematic(true);
    return go;
  }
  // Only sets the position. The triggers notice it while later frames run, so two moves without a
  // Run between them arrive together.
  static void Move(engine::GameObject* go, engine::Vector3 at) { go->transform().setPosition(at); }

  TempDataFolder data;
};

TEST_F(Triggers, AMissionTriggerEnteredByTwoObjectsInOneFrameCountsOne) {
  Variables::currentMissionCount = 5;
  auto* trigger = Volume("MissionTrigger", {0, 0, 0})->AddComponent<TriggerEnterScript>();
  trigger->TagFilter = "Player";
  trigger->actionToPerform = TriggerEnterScript::Mode::DeactivateAndObjectiveComplete;
  engine::GameObject* a = Mover("Player");
  engine::GameObject* b = Mover("Player");
  // Lets the world settle with both bodies outside, so that the moves below count as entering.
  Run(0.1f);
  Move(a, {0.2f, 0, 0});
  Move(b, {-0.2f, 0, 0});
  Run(0.2f);
  // One step, from 5 to 4, though two bodies with the right tag came in.
  EXPECT_EQ(Variables::currentMissionCount, 4);
  EXPECT_FALSE(trigger->gameObject().activeSelf());
}

TEST_F(Triggers, EachModeDoesItsOwnThingAndOtherTagsAreIgnored) {
  struct Case {
    TriggerEnterScript::Mode mode;
    int steps;          // mission steps completed
    bool stays;         // the trigger is still there
    bool revealed;      // objectToEnable shown
  };
  using M = TriggerEnterScript::Mode;
  for (Case c : {Case{M::OnlyDeactivate, 0, false, false}, Case{M::DeactivateAndObjectiveComplete, 1, false, false},
                 Case{M::Deactive_Enable_ObjectiveComplete, 1, false, true}, Case{M::Animate, 0, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Each mode starts in an empty world; the manager went with the reset and is asked for again,
    // and the count goes back to 3.
    engine::Engine::Reset();
    GameManager::Instance();
    Variables::currentMissionCount = 3;
    engine::GameObject* reveal = engine::GameObject::Create("Reveal");
    reveal->SetActive(false);
    auto* trigger = Volume("Trigger", {0, 0, 0})->AddComponent<TriggerEnterScript>();
    trigger->TagFilter = "Player";
    trigger->actionToPerform = c.mode;
    trigger->objectToEnable = reveal;
    engine::GameObject* deer = Mover("Animal");
    engine::GameObject* croc = Mover("Player");
    Run(0.1f);
    // The wrong tag goes in first and stays inside, so the reaction that follows can only come
    // from the player's arrival.
    Move(deer, {0, 0, 0});
    Run(0.1f);
    EXPECT_TRUE(trigger->gameObject().activeSelf());  // not its tag
    Move(croc, {0, 0, 0.3f});
    Run(0.1f);
    // A mode that completes a step leaves 2, the others leave 3.
    EXPECT_EQ(Variables::currentMissionCount, 3 - c.steps);
    EXPECT_EQ(trigger->gameObject().activeSelf(), c.stays);
    EXPECT_EQ(reveal->activeSelf(), c.revealed);
  }
}

TEST_F(Triggers, AChestEnteredTwiceBeforeItOpensPaysTwentyThenGoes) {
  UserPrefs::totalCoins = 100;
  int refreshes = 0;
  // The event is static and the callback captures a local variable, so it must be removed under
  // the same key at the end of the test.
  GameManager::OnUpdateCurrency.Add(this, [&] { ++refreshes; });
  engine::GameObject* coins = engine::GameObject::Create("Coins");
  coins->SetActive(false);
  auto* chest = Volume("CoinChest", {0, 0, 0})->AddComponent<TriggerEnterScript>();
  chest->TagFilter = "Player";
  chest->actionToPerform = TriggerEnterScript::Mode::CollectCoins;
  chest->objectToEnable = coins;
  chest->timeForChestDeactivate = 2.0f;
  engine::GameObject* croc = Mover("Player");
  Run(0.1f);
  Move(croc, {0, 0, 0});
  Run(0.2f);
  // Leaving and coming back makes a second entry while the chest is still opening.
  Move(croc, {100, 0, 100});
  Run(0.2f);
  Move(croc, {0, 0, 0});
  Run(0.2f);
  // About 0.6 s after the first entry and 0.2 s after the second, and nothing has been paid yet.
  EXPECT_EQ(UserPrefs::totalCoins, 100);  // nothing before the lid is up
  Run(1.0f);
  // Two entries at 10 coins each bring 100 to 120, and each payment raised the currency event
  // once.
  EXPECT_EQ(UserPrefs::totalCoins, 120);
  EXPECT_TRUE(coins->activeSelf());
  EXPECT_EQ(refreshes, 2);
  // Brings the total to about 3.6 s after the first entry, by when the chest must be gone.
  Run(2.0f);
  EXPECT_FALSE(chest->gameObject().activeSelf());
  GameManager::OnUpdateCurrency.Remove(this);
}

TEST_F(Triggers, TheDefaultGenericTriggerHearsAnimalsOnlyAndItsLayers) {
  auto* trigger = Volume("Bones", {0, 0, 0})->AddComponent<GenericTrigger>();
  int entered = 0, left = 0;
  // Both callbacks are lists, filled here with a single counter each. No tags are set, so the
  // trigger's defaults decide who is heard.
  trigger->onEnteringTrigger = {[&] { ++entered; }};
  trigger->onExitingTrigger = {[&] { ++left; }};
  engine::GameObject* croc = Mover("Player");
  engine::GameObject* deer = Mover("Animal");
  engine::GameObject* hiddenDeer = Mover("Animal");
  hiddenDeer->setLayer(5);
  // All layers except 5. The hidden deer has the right tag but the wrong layer, and the crocodile
  // the reverse, so only the plain deer passes both filters.
  trigger->layersToDetect = ~(1 << 5);
  Run(0.1f);
  for (engine::GameObject* go : {croc, deer, hiddenDeer}) Move(go, {0, 0, 0});
  Run(0.1f);
  for (engine::GameObject* go : {croc, deer, hiddenDeer}) Move(go, {100, 0, 100});
  Run(0.1f);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
  // A layer number selects a bit of the mask: the deer was left on layer 0, which is bit value 1.
  EXPECT_TRUE(GenericTrigger::IsInLayerMask(*deer, 1));
  // Layer 5 needs 1 << 5; asking with its neighbour 1 << 4 would expose a shift that is off by
  // one.
  EXPECT_FALSE(GenericTrigger::IsInLayerMask(*hiddenDeer, 1 << 4));
}

TEST_F(Triggers, CollectingShowsTheLastChildTurnsTheColliderOffAndRemovesTheTrigger) {
  // With one child, the first is also the last, so it must be shown and not hidden with the
  // others.
  for (int children : {1, 3}) {
    SCOPED_TRACE(children);
    engine::Engine::Reset();
    engine::GameObject* go = Volume("Bones", {0, 0, 0});
    auto* trigger = go->AddComponent<GenericTrigger>();
    std::vector<engine::GameObject*> kids;
    for (int i = 0; i < children; ++i) {
      kids.push_back(engine::GameObject::Create("Child" + std::to_string(i)));
      kids.back()->transform().SetParent(&go->transform(), false);
    }
    // Hidden beforehand, so finding it active shows that CollectBones switched it on.
    kids.back()->SetActive(false);
    trigger->CollectBones();
    // The collider goes off within the call, before any frame has run, so the bones can't be
    // entered again while they wait to be removed.
    EXPECT_FALSE(go->GetComponent<engine::BoxCollider>()->enabled());
    // Stops one short of the last child; with a single child there is nothing to check here.
    for (int i = 0; i + 1 < children; ++i) EXPECT_FALSE(kids[i]->activeSelf());
    EXPECT_TRUE(kids.back()->activeSelf());
    // The object must still be there after about 1.4 s and gone after about 1.6 s, which puts its
    // removal between the two.
    Run(1.4f);
    EXPECT_TRUE(go->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(go->activeSelf());
  }
}

}  // namespace
}  // namespace game::testing
