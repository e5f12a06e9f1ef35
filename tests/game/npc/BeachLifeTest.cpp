// The beach: the ball game's catch, throw and 0.1 s re-tag, the swimmer's route and land
// contacts, the jet ski's route order and the ram that throws its rider off, the bobbing buoy
// and the bird flock's per-frame flight.
#include <gtest/gtest.h>

#include "content/prefabs/beach_life.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/GameManager.h"
#include "game/missions/References.h"
#include "game/npc/BeachBall.h"
#include "game/npc/BeachBallGameHandler.h"
#include "game/npc/EagleAI.h"
#include "game/npc/HumanBehaviourChangePathFrontColliderTrigger.h"
#include "game/npc/IdleTransformation.h"
#include "game/npc/JetSkyCharacter.h"
#include "game/npc/Jet_Ski_Move.h"
#include "game/npc/StartSwimming.h"
#include "game/npc/SwimmerPlayerDetector.h"
#include "tests/game/npc/NPCWorld.h"

namespace game::testing {
namespace {

// Fixture for the beach NPCs, which are spawned from the content prefabs on a flat mesh and driven
// by frames. Tests that need routes, the game manager or a crocodile call AddLevel() before
// spawning. Ground contacts and rams are handed over directly through Touch(), while the
// crocodile's approach to a swimmer goes through real physics by moving its capsule or its head.
class BeachLife : public NPCWorld {
 protected:
  void SetUp() override {
    NPCWorld::SetUp();
    BuildFlatMesh(30.0f);
    AddActivationRange();
  }
  // The level references with the routes the beach reads, and a stand-in crocodile: its body
  // capsule (tagged "Player") and a second collider tagged "Player".
  void AddLevel(int routePoints = 3) {
    engine::GameObject* manager = engine::GameObject::Create("Manager");
    refs = manager->AddComponent<References>();
    // With three points both routes have x = -10, 0 and 10; the running route lies at z = 10 and
    // the jet ski route at z = -10.
    for (int i = 0; i < routePoints; ++i) {
      refs->RunningPoints1.emplace_back(Point({-10.0f + 10.0f * i, 0, 10}));
      refs->JetSkiMovePoints.emplace_back(Point({-10.0f + 10.0f * i, 0, -10}));
    }
    gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    croc = engine::GameObject::Create("Croc");
    croc->setTag("Player");
    // Far from where the NPCs are spawned, so nothing is touched until a test moves the capsule or
    // the head closer.
    croc->transform().setPosition({0, 0, 60});
    capsule = croc->AddComponent<engine::CharacterController>();
    head = engine::GameObject::Create("Head");
    head->setTag("Player");
    head->transform().setPosition({0, 0, 60});
    head->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
    auto* body = head->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so the head stays exactly where a test puts it. It is a
    // separate object from the capsule, which lets each be moved alone.
    body->setIsKinematic(true);
    body->setUseGravity(false);
    refs->SetPlayer(croc);
  }
  static engine::GameObject* Point(engine::Vector3 at) {
    engine::GameObject* p = engine::GameObject::Create("Point");
    p->transform().setPosition(at);
    return p;
  }
  // Calls the handler directly with a new object carrying the tag. Only the collision's gameObject
  // is filled in, so this suits handlers that need nothing else from it.
  static void Touch(engine::Component& c, const char* tag) {
    engine::GameObject* ground = engine::GameObject::Create(tag);
    ground->setTag(tag);
    engine::Collision hit;
    hit.gameObject = ground;
    c.OnCollisionEnter(hit);
  }
  engine::GameObject* SpawnPrefab(std::string_view path, engine::Vector3 at) { return Spawn(std::string(path).c_str(), at); }

  References* refs = nullptr;
  GameManager* gm = nullptr;
  engine::GameObject* croc = nullptr;
  engine::GameObject* head = nullptr;
  engine::CharacterController* capsule = nullptr;

  // Gives the name of the first listed state that layer 0 is in, or "?" when it is in none of
  // them.
  static std::string StateOf(engine::GameObject* npc) {
    auto* a = npc->GetComponent<engine::Animator>();
    for (const char* s : {"Idle", "CatchThrow", "Walk", "Run", "BeachMove", "Death"})
      if (a->GetCurrentAnimatorStateInfo(0).IsName(s)) return s;
    return "?";
  }
};

TEST_F(BeachLife, TheBallFliesBetweenTwoPlayersAndIsCatchableOnlyATenthOfASecondAfterTheThrow) {
  engine::GameObject* a = Spawn(std::string(content::kBeachBallPlayer).c_str(), {-4, 0, 0});
  engine::GameObject* b = Spawn(std::string(content::kBeachBallPlayer).c_str(), {4, 0, 0});
  // The players stand 8 units apart and are turned to face each other along the x axis.
  a->transform().setEulerAngles({0, 90, 0});
  b->transform().setEulerAngles({0, -90, 0});
  engine::GameObject* ball = Spawn(std::string(content::kBeachBall).c_str(), {0, 1.6f, 0});
  content::PairBeachBallPlayers(*ball, *a, *b);
  auto* flight = ball->GetComponent<BeachBall>();

  std::vector<std::string> events;
  bool wasShown = true;
  float thrownAt = -1;
  // Catches and throws are read from the ball object itself: it is hidden while a player holds it
  // and shown while it flies, so a change of activeSelf() between two frames is one or the other.
  for (int i = 0; i < 60 * 8; ++i) {
    Frame();
    const bool shown = ball->activeSelf();
    // The catcher is the player whose in-hand ball is showing. A "?" is put in front if player a
    // is in an unlisted animator state, and the order check below then fails with that text.
    if (wasShown && !shown) events.push_back(std::string("caught by ") + (StateOf(a) == "?" ? "?" : "") +
                                              (a->transform().Find("BeachBallInHand")->gameObject().activeSelf() ? "a" : "b"));
    if (!wasShown && shown) {
      thrownAt = engine::Time::time();
      EXPECT_EQ(ball->tag(), "Untagged") << "just thrown";
    }
    if (thrownAt >= 0 && shown && ball->CompareTag("Beach_Ball")) {
      // The tag is looked at once per frame, so the measured delay can be off by about a frame;
      // hence the tolerance of one and a half.
      EXPECT_NEAR(engine::Time::time() - thrownAt, BeachBallGameHandler::kRetagDelay, 1.5f * kDt);
      // Back to -1, so the later frames of the same flight are not measured against this throw.
      thrownAt = -1;
    }
    wasShown = shown;
  }
  ASSERT_GE(events.size(), 4u) << StateOf(a) << " " << StateOf(b);
  // The first throw goes to b, so b has the even places and a the odd ones.
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i], i % 2 == 0 ? "caught by b" : "caught by a") << i;
  EXPECT_TRUE(flight->movement || !ball->activeSelf());
}

TEST_F(BeachLife, ASwimmerPicksARoutePointAtItsFirstSeaAndFirstLandContactOnly) {
  AddLevel();
  engine::GameObject* npc = nullptr;
  {
    // Path and route are filled in before the batch closes. The check for four points further down
    // shows that start-up kept the scene's own route for path 2 and did not replace it.
    engine::CreationBatch batch;
    npc = SpawnPrefab(content::kSwimmer, {0, 0.5f, 0});
    auto* s = npc->GetComponent<StartSwimming>();
    s->path = 2;  // the scene's own route
    s->wayPoints = {Point({5, 0, 0}), Point({-5, 0, 0}), Point({0, 0, 5}), Point({0, 0, -5})};
  }
  auto* swim = npc->GetComponent<StartSwimming>();
  auto* agent = swim->agent.get();
  EXPECT_FALSE(agent->enabled()) << "idle until the sea";
  ASSERT_EQ(swim->wayPoints.size(), 4u);

  Touch(*swim, "Water");
  EXPECT_TRUE(agent->enabled());
  EXPECT_TRUE(swim->isOnWater);
  // The new target must differ from the one before, so a swimmer does not pick the same point
  // twice in a row.
  EXPECT_NE(swim->RandomNumber, swim->lastRandomNumber);
  EXPECT_TRUE(npc->GetComponent<engine::Animator>()->GetBool("Swim"));
  const std::int32_t swimmingTo = swim->RandomNumber;
  Touch(*swim, "Water");
  EXPECT_EQ(swim->RandomNumber, swimmingTo) << "a later sea contact picks no point";

  Touch(*swim, "Land");
  EXPECT_TRUE(swim->OnLand);
  EXPECT_EQ(swim->lastRandomNumber, swimmingTo);
  const std::int32_t walkingTo = swim->RandomNumber;
  EXPECT_FLOAT_EQ(agent->speed, StartSwimming::kWalkSpeed);
  // Cleared by hand, so that the second contact can be seen setting it again while the target
  // stays the same.
  swim->OnLand = false;
  Touch(*swim, "Land");
  EXPECT_EQ(swim->RandomNumber, walkingTo) << "the second land contact only sets OnLand";
  EXPECT_TRUE(swim->OnLand);
  EXPECT_FALSE(npc->GetComponent<engine::Animator>()->GetBool("Swim"));
}

TEST_F(BeachLife, OnTheSecondRouteASwimmerCountsArrivalAtThePointItHeadsFor) {
  AddLevel(3);
  engine::GameObject* npc = nullptr;
  {
    engine::CreationBatch batch;
    npc = SpawnPrefab(content::kSwimmer, {0, 0.5f, 0});
    // Path 1 makes the swimmer take its route from the level's RunningPoints1, so AddLevel() has
    // to come first.
    npc->GetComponent<StartSwimming>()->path = 1;
  }
  auto* swim = npc->GetComponent<StartSwimming>();
  ASSERT_EQ(swim->wayPoints.size(), 3u);
  EXPECT_EQ(swim->wayPoints[2].get(), refs->RunningPoints1[2].get());
  swim->OnLand = true;
  swim->agent->setEnabled(false);  // held where the test puts it
  // Heads for the middle point at x = 0. Standing on point 0, 10 units away, must not count as
  // arrival; standing 1.5 units from point 1 must, and the next target is then another point.
  swim->RandomNumber = 1;
  npc->transform().setPosition(refs->RunningPoints1[0]->transform().position());  // near another point
  Frame();
  EXPECT_EQ(swim->RandomNumber, 1);
  npc->transform().setPosition(refs->RunningPoints1[1]->transform().position() + engine::Vector3(1.5f, 0, 0));
  Frame();
  EXPECT_NE(swim->RandomNumber, 1);
  EXPECT_EQ(swim->lastRandomNumber, 1);
}

TEST_F(BeachLife, TheCrocodilesCapsuleMakesNoSwimmerRunButItsOtherCollidersDo) {
  AddLevel();
  engine::GameObject* npc = SpawnPrefab(content::kSwimmer, {0, 0.5f, 0});
  auto* swim = npc->GetComponent<StartSwimming>();
  Frame();
  swim->OnLand = true;
  auto* detector = npc->GetComponentInChildren<SwimmerPlayerDetector>();
  auto* anim = npc->GetComponent<engine::Animator>();
  // Reset first, so that a scream found later comes from this approach.
  gm->SetSoundState(SoundState::NONE);
  croc->transform().setPosition({1, 0, 0});
  Frame(2);
  EXPECT_FALSE(anim->GetBool("Run"));
  EXPECT_EQ(gm->GetSoundState(), SoundState::NONE);
  EXPECT_TRUE(engine::Physics::GetIgnoreCollision(capsule, detector->GetComponent<engine::Collider>()));

  // Half a unit above the place where the capsule had no effect, so the difference lies in the
  // collider and not in the distance.
  head->transform().setPosition({1, 0.5f, 0});
  Frame(2);
  EXPECT_TRUE(anim->GetBool("Run"));
  EXPECT_EQ(gm->GetSoundState(), SoundState::SCREAMSOUND);
  EXPECT_FLOAT_EQ(swim->agent->speed, SwimmerPlayerDetector::kRunSpeed);
  // Taking the head out of the detector turns the run back into a walk.
  head->transform().setPosition({0, 0, 60});
  Frame(2);
  EXPECT_TRUE(anim->GetBool("Walk"));
  EXPECT_FALSE(anim->GetBool("Run"));

  // The front triggers of humans keep the capsule out the same way.
  auto* front = engine::GameObject::Create("Front");
  front->transform().setPosition({0, 0, 30});
  auto* box = front->AddComponent<engine::BoxCollider>();
  box->setIsTrigger(true);
  box->setSize(engine::Vector3(3.0f));
  front->AddComponent<HumanBehaviourChangePathFrontColliderTrigger>();
  Frame();
  croc->transform().setPosition({0, 0, 30});
  Frame(2);
  EXPECT_TRUE(engine::Physics::GetIgnoreCollision(capsule, box));
}

TEST_F(BeachLife, AJetSkiGoesRoundItsRouteAndTheFirstRamThrowsTheRiderOff) {
  AddLevel(3);
  engine::GameObject* sea = engine::GameObject::Create("Sea");  // the thrown rider lands on it
  sea->setTag("Water");
  sea->transform().setPosition({0, -0.5f, 0});
  // One unit high and centred at y = -0.5, so the surface lies at y = 0.
  sea->AddComponent<engine::BoxCollider>()->setSize({40, 1, 40});
  engine::GameObject* ski = SpawnPrefab(content::kJetSki, {0, 0, -5});
  auto* move = ski->GetComponent<Jet_Ski_Move>();
  Frame();
  // The ski already heads for point 1 after its first frame. From there the index goes up by one
  // and wraps at the route's length: 1, 2, 0, 1.
  std::vector<std::int32_t> order{move->RandomNumber};
  for (int i = 0; i < 3; ++i) {
    move->GenrateRandomPath();
    order.push_back(move->RandomNumber);
  }
  EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 0, 1}));

  // Kept in a local pointer, because the ram clears CharacterAI and the rider could not be reached
  // through the ski afterwards.
  engine::GameObject* rider = move->CharacterAI.get();
  ASSERT_NE(rider, nullptr);
  EXPECT_FALSE(rider->activeSelf());
  // The ram swaps the two figures: the simple one on the ski is hidden, and the inactive rider is
  // detached and switched on with its swimming, body and collider working by itself.
  Touch(*move, "Player");
  EXPECT_EQ(move->CharacterAI.get(), nullptr);
  EXPECT_EQ(rider->transform().parent(), nullptr);
  EXPECT_TRUE(rider->activeSelf());
  EXPECT_FALSE(move->CharacterChildSimple->activeSelf());
  EXPECT_TRUE(rider->GetComponent<StartSwimming>()->enabled());
  EXPECT_FALSE(rider->GetComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_TRUE(rider->GetComponent<engine::BoxCollider>()->enabled());
  Touch(*rider->GetComponent<JetSkyCharacter>(), "Water");
  EXPECT_TRUE(rider->GetComponent<engine::Animator>()->GetBool("Swim"));

  Run(1.0f);
  Touch(*move, "Player");  // a second ram: only another stop
  EXPECT_TRUE(move->IsInvoking("Stop_Ski"));
  // This is 3.1 s after the first ram and 2.1 s after the second. The stop set by the first ram
  // still came on time; the second did not push it back.
  Run(2.1f);
  EXPECT_FALSE(move->agent->enabled()) << "stopped 3 s after the first ram";
}

TEST_F(BeachLife, ABirdFlockFliesTheSameStepPerFrameAtAnyFrameRateAndIsGoneAfterFiveSeconds) {
  AddLevel();
  float travelled[2];
  // Both runs fly 30 frames, lasting 0.5 s at 60 frames per second and 1.5 s at 20. Equal
  // distances therefore mean that the step does not depend on the frame time.
  for (int run = 0; run < 2; ++run) {
    engine::GameObject* flock = SpawnPrefab(content::kBirdFlock, {0, 0, 0});
    auto* eagles = flock->GetComponent<EagleAI>();
    Frame();
    gm->SetSoundState(SoundState::NONE);
    eagles->OnTriggerEnter(*head->GetComponent<engine::Collider>());
    EXPECT_EQ(gm->GetSoundState(), SoundState::BIRDFLEW);
    // With its collider off, the flock cannot be set off a second time during the flight.
    EXPECT_FALSE(flock->GetComponent<engine::Collider>()->enabled());
    const float dt = run == 0 ? 1.0f / 60 : 1.0f / 20;
    for (int i = 0; i < 30; ++i) engine::Engine::Get().Frame(dt);
    // Measured before the following five seconds, within which the flock is destroyed and its
    // pointer becomes invalid.
    travelled[run] = engine::math::Distance(flock->transform().position(), {0, 0, 0});
    Run(5.0f);
  }
  EXPECT_NEAR(travelled[0], travelled[1], 1e-4f);
  // A frame moves the flock by 0.1 times a vector of length sqrt(4.01), about 0.2 units, which
  // makes roughly 6.008 units in 30 frames.
  EXPECT_NEAR(travelled[0], 30 * 0.1f * std::sqrt(4.0f + 0.01f), 1e-3f);
  EXPECT_EQ(engine::GameObject::FindWithTag("BirdFlock"), nullptr);
}

TEST_F(BeachLife, ABuoyBobsUntilADetectionSphereLeavesItsTrigger) {
  engine::GameObject* buoy = SpawnPrefab(content::kBuoy, {0, 0, 0});
  auto* bob = buoy->GetComponent<IdleTransformation>();
  Run(2.0f);
  EXPECT_LT(buoy->transform().position().y, -0.5f) << "on its way down";
  Run(2.0f);  // the up step started at 2.9 s
  EXPECT_TRUE(bob->IsInvoking());
  engine::GameObject* sphere = engine::GameObject::Create("Sphere");
  sphere->setTag("PlayerDetectionSphere");
  auto* trigger = sphere->AddComponent<engine::SphereCollider>();
  bob->OnTriggerExit(*trigger);
  EXPECT_FALSE(bob->IsInvoking());
  // Gives the step that was under way time to finish, so the height read next is a resting one and
  // must still hold six seconds later.
  Run(6.0f);
  const float y = buoy->transform().position().y;
  Run(6.0f);
  EXPECT_FLOAT_EQ(buoy->transform().position().y, y) << "no further step";
}

}  // namespace
}  // namespace game::testing
