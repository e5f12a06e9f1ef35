// The special attacks: the target taken from the player's in-range list, the fire attack, the
// four homing projectiles, how their kill counts, the pickups and where they are placed.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/fx/AnimateMaterial.h"
#include "game/fx/Billboard.h"
#include "game/hunting/AttackSpawnManager.h"
#include "game/hunting/TargetProjectile.h"
#include "game/hunting/powerCollections.h"
#include "game/ui/NotifyButton.h"
#include "tests/game/hunting/HuntWorld.h"

namespace game::testing {
namespace {

using LT = Constants::LevelType;
using engine::Vector3;

// Each test plays one attack through the hub: Level starts a level and closes its briefing,
// InRange puts prey on the range list, and Fire or Shoot calls the attack's handler. The outcome
// is read from the mission count, the objects alive in the scene, the sounds and the saved
// charges. Charges and tutorial state are static in UserPrefs and the mission count is static in
// Variables, so tests that loop over cases call SetUp again before each one.
class SpecialAttacks : public HuntWorld {
 protected:
  void SetUp() override {
    HuntWorld::SetUp();
    // A bare body with gravity off stands in for the ragdoll. Its name is what Count looks for
    // when a test asks how many bodies a kill left.
    engine::Resources::Register("TestRagdoll", [] {
      engine::GameObject* go = engine::GameObject::Create("TestRagdoll");
      go->AddComponent<engine::Rigidbody>()->setUseGravity(false);
      return go;
    });
  }
  void Level(GameMode mode, LT type, int count = 5) {
    StartLevel(mode, type, count);
    // Closing the briefing by hand saves waiting for it. Until it closes, the joystick is the one
    // taught button that is switched on.
    hub->DisbaleAfter2Sec();
  }
  // A prey in attack range, listed once the range trigger has seen it.
  engine::GameObject* InRange(const std::string& name, const std::string& tag, float side = 0.0f) {
    engine::GameObject* go = FarPrey(name, tag, side);
    // Loading the resource must not add to Count, since a test later expects zero "TestRagdoll"
    // objects after this call. A body that is counted therefore comes from a kill.
    go->GetComponent<NPCDestroyController>()->ragdollObject = engine::Resources::Load("TestRagdoll");
    Frame(2);
    return go;
  }
  // Names must match exactly, so this relies on instantiated copies keeping the plain name of
  // their prefab, with no suffix. Each match adds one, as the comparison yields a bool.
  int Count(const char* name) const {
    int n = 0;
    engine::GameObject::ForEachObject([&](engine::GameObject& go) { n += go.name() == name; });
    return n;
  }
  // The part and its NotifyButton are dereferenced unchecked, so the name has to belong to a HUD
  // button that exists.
  NotifyButton& Button(const char* name) const { return *HudPart(name)->GetComponent<NotifyButton>(); }
  // The handler is called directly, not through Press, so an attack can be tried even on a level
  // whose tutorial keeps its button hidden, such as fire on a first pass of level 1.
  void Fire() { hub->PlayFireAttack(&Button("FireAttackButton")); }
  void Shoot() { hub->PlayProjectileAttack(&Button("ProjectileAttackButton")); }
};

// Listing order decides the target. Gone was listed first but is destroyed, so Deer is next in
// line, and the calls that follow take Man and then find nothing.
TEST_F(SpecialAttacks, TheTargetIsTheOldestLivePreyInRangeAndOnlyItLeavesTheList) {
  Level(GameMode::CAREER, LT::HUMAN_KILLING);
  engine::GameObject* gone = InRange("Gone", "Enemy", -3);
  engine::GameObject* deer = InRange("Deer", "Animal", 0);
  engine::GameObject* man = InRange("Man", "Enemy", 3);
  ASSERT_EQ(range->enemysInRange.size(), 3u);
  // No frame runs between this and GetEnemy, so GetEnemy has to cope with a prey that died since
  // the last update.
  engine::DestroyImmediate(gone);
  ASSERT_TRUE(hub->GetEnemy());
  EXPECT_EQ(hub->target.get(), &deer->transform());
  EXPECT_EQ(hub->ragObj.get(), &deer->transform());
  // The hub stores the name of a level type here, not the object's tag: "Animal" becomes
  // "ANIMAL_KILLING" and "Enemy" becomes "HUMAN_KILLING". That lets a kill be compared with the
  // level's kind of prey.
  EXPECT_EQ(hub->enemyTag, "ANIMAL_KILLING");
  // Three were listed; without the destroyed one and the deer just taken, one is left.
  ASSERT_EQ(range->enemysInRange.size(), 1u);
  EXPECT_EQ(range->enemysInRange[0].get(), &man->transform());
  ASSERT_TRUE(hub->GetEnemy());
  EXPECT_EQ(hub->enemyTag, "HUMAN_KILLING");
  EXPECT_FALSE(hub->GetEnemy());
}

TEST_F(SpecialAttacks, PreyAlreadyInTheJawsIsNoTarget) {
  Level(GameMode::CAREER, LT::HUMAN_KILLING);
  // The grabbed prey is listed first on purpose. If the grab were ignored, it would be chosen
  // ahead of the free one.
  engine::GameObject* held = InRange("Held", "Enemy", -3);
  engine::GameObject* free = InRange("Free", "Enemy", 3);
  held->GetComponent<NPCDestroyController>()->IsGrabbed(true);
  ASSERT_TRUE(hub->GetEnemy());
  EXPECT_EQ(hub->target.get(), &free->transform());
}

// The two conditions are tested apart: first prey but no charges, then charges but no listed prey.
TEST_F(SpecialAttacks, WithoutChargesTheButtonsDoNothingAndWithoutPreyNoChargeIsSpent) {
  Level(GameMode::CAREER, LT::HUMAN_KILLING);
  InRange("Man", "Enemy");
  Fire();
  Shoot();
  EXPECT_FALSE(Shown("NotificationPanel"));
  // Taking a target removes it from the list, so a list still holding one entry shows that neither
  // button got as far as looking for one.
  EXPECT_EQ(range->enemysInRange.size(), 1u);

  UserPrefs::fireballAttack = 2;
  UserPrefs::projectileAttack = 2;
  // The man still stands in the scene. Emptying the list shows that the list, not the distance to
  // prey, decides whether there is a target.
  range->enemysInRange.clear();
  Fire();
  EXPECT_TRUE(Shown("NotificationPanel"));
  EXPECT_EQ(hub->notificationText->text, "No Enemy in Range");
  Shoot();
  // Both charges stay at 2 because a charge is spent only once a target has been found.
  EXPECT_EQ(UserPrefs::fireballAttack, 2);
  EXPECT_EQ(UserPrefs::projectileAttack, 2);
  EXPECT_EQ(Count("Projectile"), 0);
}

TEST_F(SpecialAttacks, TheFireAttackKillsAtOnceAndTheButtonShowsTheChargesLeft) {
  Level(GameMode::CAREER, LT::HUMAN_KILLING);
  UserPrefs::fireballAttack = 3;
  Frame();
  // Puts 3 on the button before the attack, so the delayed change to 2 can be told from a text
  // that was never set.
  hub->fireAttackBtn->SetFireBallNotification();
  // A Ref turns false once its object is destroyed, whereas a raw pointer would dangle when the
  // test asks after the body.
  engine::Ref<engine::GameObject> man = InRange("Man", "Enemy");
  Fire();
  // The kill takes two stages: the prey is switched off within the call and is gone after the next
  // frame. Code running in between still finds an inactive object.
  EXPECT_FALSE(man->activeSelf());
  EXPECT_EQ(UserPrefs::fireballAttack, 2);
  // The charge is already in the preferences file when the attack returns, so quitting right
  // afterwards would not give it back.
  EXPECT_NE(data.Read("PlayerPrefs.txt").find("fireballAttack : 2"), std::string::npos);
  EXPECT_EQ(sounds->Count("FireAttack"), 1);
  EXPECT_EQ(Variables::currentMissionCount, 4);
  EXPECT_EQ(PreyLabel(), "Remaining Target : 4");
  ASSERT_EQ(Count("FireAttack"), 1);
  ASSERT_EQ(Count("TestRagdoll"), 1);
  Frame();
  EXPECT_FALSE(man);
  EXPECT_EQ(Button("FireAttackButton").NotifyText->text, "3");
  // 0.55 seconds just outlasts the half second the button waits before it reads the charges again.
  Run(0.55f);
  EXPECT_EQ(Button("FireAttackButton").NotifyText->text, "2") << "refreshed half a second later";
}

// One charge pays for all four projectiles and one launch sound, and the four together may take
// one prey off the count, from 5 to 4.
TEST_F(SpecialAttacks, OfFourProjectilesOnlyTheFirstToArriveKills) {
  Level(GameMode::CAREER, LT::HUMAN_KILLING);
  UserPrefs::projectileAttack = 1;
  engine::Ref<engine::GameObject> man = InRange("Man", "Enemy");
  Shoot();
  EXPECT_EQ(Count("Projectile"), 4);
  EXPECT_EQ(UserPrefs::projectileAttack, 0);
  EXPECT_EQ(sounds->Count("ProjectileAttackProjectile"), 1);
  EXPECT_EQ(Count("AttackLaunch"), 1);
  EXPECT_TRUE(man) << "the kill waits for the first arrival";
  // This flag is up while the kill is outstanding and goes down with it. That is how a volley of
  // four still yields a single kill.
  EXPECT_TRUE(hub->isActivateRadool);
  ASSERT_TRUE(RunUntil([&] { return !man; }, 3.0f));
  EXPECT_FALSE(hub->isActivateRadool);
  // Waiting for the last projectile to go gives the three later arrivals their chance to kill
  // again before the count is read.
  ASSERT_TRUE(RunUntil([&] { return Count("Projectile") == 0; }, 3.0f));
  EXPECT_EQ(Variables::currentMissionCount, 4) << "one kill";
  EXPECT_EQ(Count("TestRagdoll"), 1);
  // Just a lower bound, since the test leaves open how many of the four arrivals play the hit
  // sound.
  EXPECT_GE(sounds->Count("ProjectileAttack"), 1);
}

TEST_F(SpecialAttacks, ATargetEatenBeforeTheProjectilesArriveLeavesTheAttackPending) {
  Level(GameMode::CAREER, LT::HUMAN_KILLING);
  UserPrefs::projectileAttack = 1;
  UserPrefs::fireballAttack = 1;
  engine::Ref<engine::GameObject> first = InRange("First", "Enemy", -3);
  engine::Ref<engine::GameObject> second = InRange("Second", "Enemy", 3);
  Shoot();
  // The prey is removed without going through a kill, so the mission count must stay at 5 while
  // the projectiles lose their target.
  engine::DestroyImmediate(first.get());
  Frame(2);
  EXPECT_EQ(Count("Projectile"), 0) << "they end with their target";
  EXPECT_TRUE(hub->isActivateRadool);
  EXPECT_EQ(Variables::currentMissionCount, 5);
  // An attack still pending must not block the next one. Fire takes the second prey and its kill
  // is the first to count, bringing 5 down to 4.
  Fire();
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(Variables::currentMissionCount, 4);
}

// A crocodile's jaws are as good as gone for the projectiles: the bite counted that kill, and
// the hit that follows must not ragdoll the body in the jaws and count it a second time.
TEST_F(SpecialAttacks, ATargetGrabbedBeforeTheProjectilesArriveIsNotKilledAgain) {
  Level(GameMode::CAREER, LT::HUMAN_KILLING);
  UserPrefs::projectileAttack = 1;
  engine::Ref<engine::GameObject> man = InRange("Man", "Enemy");
  Shoot();
  // Moving the prey into the mouth while the projectiles are in flight makes the bite come first.
  // The short limit on the grab keeps it ahead of their arrival.
  man->transform().setPosition(mouth->transform().position());
  ASSERT_TRUE(RunUntil([&] { return man->GetComponent<NPCDestroyController>()->isGrabbed; }, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return Count("Projectile") == 0; }, 3.0f));
  // The extra second leaves time for a late second kill to show up in the count or as a ragdoll.
  Run(1.0f);
  EXPECT_EQ(Variables::currentMissionCount, 4) << "the bite's kill, once";
  EXPECT_EQ(Count("TestRagdoll"), 0);
  EXPECT_TRUE(hub->isActivateRadool) << "the attack waits for the next target";
}

// Whether an attack's kill counts: after the tutorial or on a level passed before, a prey of the
// level's kind; on a first tutorial pass only the attack the level teaches.
TEST_F(SpecialAttacks, AnAttacksKillCountsByTutorialStateAndTheLevelsKindOfPrey) {
  // A first pass has tutorialLevel one below level, as in level 2 with tutorialLevel 1; with 2 and
  // 2 the level was passed before. The field fire picks the attack, and counts says whether 5 prey
  // should become 4.
  struct Case {
    const char* what;
    GameMode mode;
    LT type;
    int level, tutorialLevel;
    bool finished;
    const char* tag;
    bool fire;
    bool counts;
  };
  // Rows one and three differ in mode alone: the same animal on a human level is refused in
  // massacre and counted in career. On a first pass, level 1 accepts the projectile and level 2
  // the fire attack.
  const Case cases[] = {
      {"massacre level 5, an animal on a human level", GameMode::MASSACRE, LT::HUMAN_KILLING, 5, 2, true, "Animal",
       true, false},
      {"massacre level 5, a human", GameMode::MASSACRE, LT::HUMAN_KILLING, 5, 2, true, "Enemy", true, true},
      {"career level 5 after the tutorial, an animal", GameMode::CAREER, LT::HUMAN_KILLING, 5, 2, true, "Animal", true,
       true},
      {"kill race, an animal on an animal level", GameMode::MaxKill, LT::ANIMAL_KILLING, 7, 2, true, "Animal", false,
       true},
      {"level 1 first pass, projectile", GameMode::CAREER, LT::Other_Target, 1, 0, false, "Enemy", false, true},
      {"level 1 first pass, fire", GameMode::CAREER, LT::Other_Target, 1, 0, false, "Enemy", true, false},
      {"level 2 first pass, fire", GameMode::CAREER, LT::Other_Target, 2, 1, false, "Enemy", true, true},
      {"level 2 first pass, projectile", GameMode::CAREER, LT::Other_Target, 2, 1, false, "Enemy", false, false},
      {"level 2 played before", GameMode::CAREER, LT::Other_Target, 2, 2, false, "Enemy", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Run again for each row, on top of the call gtest makes, so that no prey, count or preference
    // carries over. The preferences then have to be set before Level, because closing the briefing
    // acts on the tutorial state.
    SetUp();
    UserPrefs::currentLevel = c.level;
    UserPrefs::tutorialLevel = c.tutorialLevel;
    UserPrefs::isTutorialFinished = c.finished;
    Level(c.mode, c.type, 5);
    UserPrefs::fireballAttack = UserPrefs::projectileAttack = 1;
    engine::Ref<engine::GameObject> prey = InRange("Prey", c.tag);
    // Switched on by hand so that a kill which does not count still has something visible to
    // close.
    hub->tutorialBackgroundImage->SetActive(true);
    if (c.fire)
      Fire();
    else
      Shoot();
    // The limit serves both attacks: fire removes the prey by the next frame, while a projectile
    // first has to fly there.
    ASSERT_TRUE(RunUntil([&] { return !prey; }, 3.0f));
    EXPECT_EQ(Variables::currentMissionCount, c.counts ? 4 : 5);
    if (!c.counts) {
      EXPECT_FALSE(Shown("TutorialBackground")) << "a tutorial kill closes the background";
    }
  }
}

TEST_F(SpecialAttacks, APickupAddsAChargeOnceFlashesTheCrocodileAndRefreshesItsButton) {
  for (bool fire : {true, false}) {
    SCOPED_TRACE(fire ? "fire" : "projectile");
    SetUp();
    Level(GameMode::CAREER, LT::HUMAN_KILLING);
    // Six units ahead on z, so pushing the joystick straight forward brings the crocodile onto it
    // and the trigger itself does the collecting.
    engine::GameObject* pickup =
        engine::Instantiate(engine::Resources::Load(fire ? content::hud::kFireBallPickup : content::hud::kBombPickup),
                            {0, 0, 6}, engine::math::kIdentity);
    // The arrow is settled by the pickup's first frame, so it cannot be checked straight after
    // Instantiate.
    Frame();
    EXPECT_FALSE(pickup->transform().Find("Arrow")->gameObject().activeSelf()) << "no arrow after the tutorial";
    joystick->SetInput(0, 1);
    ASSERT_TRUE(RunUntil([&] { return !pickup->activeSelf(); }, 3.0f));
    joystick->SetInput(0, 0);
    const int charges = fire ? UserPrefs::fireballAttack : UserPrefs::projectileAttack;
    EXPECT_EQ(charges, 1);
    EXPECT_NE(data.Read("PlayerPrefs.txt").find(fire ? "fireballAttack : 1" : "projectileAttack : 1"),
              std::string::npos);
    // Unlike after an attack, the button shows the new number with no wait.
    EXPECT_EQ(Button(fire ? "FireAttackButton" : "ProjectileAttackButton").NotifyText->text, "1");
    EXPECT_TRUE(player->playerMaterial->isFlashing());
    const engine::Color flash = fire ? AnimateMaterial::kFireballYellow : AnimateMaterial::kProjectileBlue;
    EXPECT_EQ(player->playerMaterial->color1, flash);
    // A further second next to the collected pickup must not add another charge.
    Run(1.0f);
    EXPECT_EQ(fire ? UserPrefs::fireballAttack : UserPrefs::projectileAttack, 1) << "collected once";
  }
}

TEST_F(SpecialAttacks, DuringTheTutorialAPickupShowsItsArrowAndMovesTheDropPointerToItsButton) {
  UserPrefs::isTutorialFinished = false;
  UserPrefs::tutorialLevel = 0;
  UserPrefs::currentLevel = 1;
  Level(GameMode::CAREER, LT::Other_Target, 1);
  engine::GameObject* pickup =
      engine::Instantiate(engine::Resources::Load(content::hud::kBombPickup), {0, 0, 6}, engine::math::kIdentity);
  Frame();
  EXPECT_TRUE(pickup->transform().Find("Arrow")->gameObject().activeSelf());
  EXPECT_FALSE(Shown("WaterDropTutorial"));
  // Calls Collect directly, since this test is about the pointer and not about walking into the
  // trigger.
  pickup->GetComponent<powerCollections>()->Collect(*croc);
  EXPECT_TRUE(Shown("WaterDropTutorial"));
  // An anchored position is an offset from the anchors, so equal offsets mean the same spot only
  // when the anchors agree as well. That is why both are compared.
  const auto& drop = *HudPart("WaterDropTutorial")->GetComponent<engine::RectTransform>();
  const auto& button = *HudPart("ProjectileAttackButton")->GetComponent<engine::RectTransform>();
  EXPECT_EQ(drop.anchoredPosition, button.anchoredPosition);
  EXPECT_EQ(drop.anchorMin, button.anchorMin);
}

// Episodes count from 1 and levels from 0. The row 1:23 expects both pickups, while 1:24 and 4:2
// expect none.
TEST_F(SpecialAttacks, ThePlacementGridsPutEachLevelsPickupsAtItsOwnPoints) {
  struct Case {
    int episode, level;
    bool fire, bomb;
  };
  const Case cases[] = {
      {1, 0, false, false},  {1, 1, false, true}, {1, 2, true, false},   {1, 10, false, true}, {1, 16, true, false},
      {1, 23, true, true},   {2, 11, true, true}, {2, 16, false, true},  {2, 18, true, false}, {3, 18, false, false},
      {3, 19, false, false}, {3, 20, true, true}, {1, 24, false, false}, {4, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.episode) + ":" + std::to_string(c.level));
    // Clears what the previous row spawned, as Count and Find search the whole scene by name.
    engine::Engine::Reset();
    UserPrefs::currentEpisode = c.episode;
    UserPrefs::currentLevel = c.level;
    // With the tutorial finished the spawner places its pickups on its first frame, without being
    // asked.
    UserPrefs::isTutorialFinished = true;
    auto* spawner = engine::GameObject::Create("Manager")->AddComponent<AttackSpawnManager>();
    spawner->fireBallAttack = engine::Resources::Load(content::hud::kFireBallPickup);
    spawner->bombAttack = engine::Resources::Load(content::hud::kBombPickup);
    // Each point carries its index in x, and the sign of z tells the lists apart. A fire pickup
    // for level 16 must land at (16, 0, 10), a bomb for the same level at (16, 0, -10), so a wrong
    // index or list shows in the position.
    for (int i = 0; i < AttackSpawnManager::kLevels; ++i) {
      engine::GameObject* f = engine::GameObject::Create("F");
      f->transform().setPosition({float(i), 0, 10});
      spawner->fireAttackPosition.emplace_back(&f->transform());
      engine::GameObject* b = engine::GameObject::Create("B");
      b->transform().setPosition({float(i), 0, -10});
      spawner->bombAttackPosition.emplace_back(&b->transform());
    }
    engine::Log::StartCapture();
    Frame();  // the spawner starts
    // The log gives the episode counted from zero: the row 1:16 reads "0 :: 16".
    EXPECT_TRUE(engine::Log::Contains("EPisode and Level are : " + std::to_string(c.episode - 1) +
                                      " :: " + std::to_string(c.level)));
    EXPECT_EQ(Count("FireBallAttack"), c.fire ? 1 : 0);
    EXPECT_EQ(Count("BombAttack"), c.bomb ? 1 : 0);
    // Find returns null on rows without this pickup, and there the count above is the whole check.
    if (engine::GameObject* f = engine::GameObject::Find("FireBallAttack")) {
      EXPECT_EQ(f->transform().position(), Vector3(float(c.level), 0, 10));
    }
    if (engine::GameObject* b = engine::GameObject::Find("BombAttack")) {
      EXPECT_EQ(b->transform().position(), Vector3(float(c.level), 0, -10));
    }
  }
}

TEST_F(SpecialAttacks, BeforeTheTutorialsEndTheSpawnerWaitsForTheTutorialToAskOnItsLevelsOnly) {
  UserPrefs::isTutorialFinished = false;
  UserPrefs::currentLevel = 2;
  auto* spawner = engine::GameObject::Create("Manager")->AddComponent<AttackSpawnManager>();
  spawner->fireBallAttack = engine::Resources::Load(content::hud::kFireBallPickup);
  // Every entry may be the same transform, because here it matters whether a pickup appears and
  // not where.
  for (int i = 0; i < AttackSpawnManager::kLevels; ++i) spawner->fireAttackPosition.emplace_back(&spawner->transform());
  Frame();
  EXPECT_EQ(Count("FireBallAttack"), 0);
  // The request goes through the static Instance, the way to reach the spawner without holding a
  // pointer to it.
  AttackSpawnManager::Instance->SpawnAttack();
  EXPECT_EQ(Count("FireBallAttack"), 1);

  // A level past the tutorial's, its last level skipped, has no lesson to ask.
  engine::Engine::Reset();
  UserPrefs::currentLevel = 4;
  spawner = engine::GameObject::Create("Manager")->AddComponent<AttackSpawnManager>();
  spawner->fireBallAttack = engine::Resources::Load(content::hud::kFireBallPickup);
  for (int i = 0; i < AttackSpawnManager::kLevels; ++i) spawner->fireAttackPosition.emplace_back(&spawner->transform());
  Frame();
  // On level 4 the pickup is there after one frame with no call to SpawnAttack, unlike on level 2
  // above.
  EXPECT_EQ(Count("FireBallAttack"), 1);
}

// Checks the steering formula by itself first, then a whole flight with both angles at zero so
// that the distance can be worked out by hand.
TEST_F(SpecialAttacks, AProjectileCurvesInAtItsSpeedAndEndsWithItsTarget) {
  const Vector3 d{3, 1, 20};
  for (float up : {0.0f, 20.0f})
    for (float side : {-25.0f, 0.0f, 25.0f})
      EXPECT_NEAR(engine::math::Magnitude(TargetProjectile::Deviated(d, up, side)), engine::math::Magnitude(d), 1e-3f);
  // Turning a vector of length 10 by 20 degrees lifts it by about 3.4, and 30 degrees sideways
  // moves it by 5. The bounds sit a little below, leaving room for rounding but not for a missing
  // turn.
  EXPECT_GT(TargetProjectile::Deviated({0, 0, 10}, 20.0f, 0.0f).y, 3.0f) << "turned upwards";
  EXPECT_GT(TargetProjectile::Deviated({0, 0, 10}, 0.0f, 30.0f).x, 4.0f) << "turned sideways";

  engine::GameObject* target = engine::GameObject::Create("Target");
  target->transform().setPosition({0, 0, 20});
  engine::GameObject* shot = engine::GameObject::Create("Shot");
  auto* p = shot->AddComponent<TargetProjectile>();
  p->speed = 10.0f;
  p->upAngle = p->sideAngle = 0.0f;
  // The second argument shifts the aim point to (0, 1, 20), which is the square root of 401, about
  // 20.02, from the start. After one second at speed 10 the shot has covered ten units of that
  // line, so z is about 9.99.
  p->UpdateTarget(&target->transform(), {0, 1, 0});
  engine::GameObject* trail = engine::GameObject::Create("Trail");
  trail->transform().SetParent(&shot->transform(), false);
  // Objects listed here are let go when the projectile ends, so a trail outlives the shot it was a
  // child of. The last check reads the trail through a plain pointer and depends on that.
  p->Detached = {trail};
  engine::Ref<engine::GameObject> alive(shot);
  Run(1.0f);
  ASSERT_TRUE(alive);
  EXPECT_NEAR(shot->transform().position().z, 10.0f * 20 / std::sqrt(401.0f), 0.3f) << "ten metres along the line";
  engine::DestroyImmediate(target);
  Frame(2);
  EXPECT_FALSE(alive);
  EXPECT_EQ(trail->transform().parent(), nullptr) << "released when it ends";
}

TEST_F(SpecialAttacks, TheSearchButtonMarksPreyInReachOrSaysThereIsNone) {
  Level(GameMode::CAREER, LT::HUMAN_KILLING);
  ASSERT_TRUE(Press("SearchButton"));
  // The search switches its trigger on for half a second, so 0.6 seconds covers the whole search
  // and its message.
  Run(0.6f);
  EXPECT_TRUE(Shown("NotificationPanel"));
  EXPECT_EQ(hub->notificationText->text, "No Enemy in Range");

  engine::GameObject* man = InRange("Man", "Enemy");
  ASSERT_TRUE(Press("SearchButton"));
  Run(0.6f);
  // A find leaves two marks: this flag on the prey and a Billboard among its children.
  EXPECT_TRUE(man->GetComponent<NPCDestroyController>()->isAlreadyPlayerTarget);
  EXPECT_NE(man->GetComponentInChildren<Billboard>(), nullptr);
  EXPECT_FALSE(player->DetectionTrigger->activeSelf()) << "off again after half a second";
}

}  // namespace
}  // namespace game::testing
