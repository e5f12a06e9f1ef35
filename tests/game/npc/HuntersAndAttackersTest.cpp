// The shotgun hunter (fires from its sphere while in the water, for good once landed; one shot
// per fire event) and the behaviour-tree attacker in a level (patrols its way-points, chases the
// crocodile when near, strikes through the triggers "movement" and "attack", stops after the
// crocodile's death).
#include <gtest/gtest.h>

#include "content/collision_layers.h"
#include "content/prefabs/beach_life.h"
#include "engine/ai/behaviour_tree.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "game/npc/AttackingAi.h"
#include "game/npc/HunterAI.h"
#include "game/npc/HunterPlayerDetector.h"
#include "game/npc/StartSwimming.h"
#include "game/npc/NPCDestroyController.h"
#include "game/npc/OcclusionController.h"
#include "tests/game/npc/FighterWorld.h"

namespace game::testing {
namespace {

// Drives hunters and an attacker spawned from the fighter prefabs through a running level, then
// checks what they do to the crocodile. A massacre level starts before each test, and Run or Frame
// moves it forward. Ground contacts are handed straight to a component by Touch, and trigger
// contacts come either from direct calls on the detector or from physics when the crocodile is
// moved. Results are read from the brain's flags, the animator's bools, the agent and the health
// bar in the hub. A hunter has to touch water or land before its swimming or landed behaviour can
// be tested.
class HuntersAndAttackers : public FighterWorld {
 protected:
  void SetUp() override {
    FighterWorld::SetUp();
    StartFight();
  }
  // Calls the collision handler directly with a new object carrying the tag, so the test needs no
  // real ground and no physics step to deliver the contact.
  static void Touch(engine::Component& c, const char* tag) {
    engine::GameObject* ground = engine::GameObject::Create(tag);
    ground->setTag(tag);
    engine::Collision hit;
    hit.gameObject = ground;
    c.OnCollisionEnter(hit);
  }
  // A collider tagged "Player" that is not the crocodile's capsule.
  engine::Collider& PlayerPart() {
    engine::GameObject* part = engine::GameObject::Create("Head");
    part->setTag("Player");
    return *part->AddComponent<engine::SphereCollider>();
  }
  // The game's layer matrix for one test; the matrix is the process's, so it is put back.
  struct GameLayers {
    // The pairs are saved before DefineCollisionLayers runs, since afterwards the earlier matrix
    // could no longer be read.
    GameLayers() {
      for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) ignored[a][b] = engine::Physics::GetIgnoreLayerCollision(a, b);
      content::DefineCollisionLayers();
    }
    // Runs when the test's scope ends, also after a failed ASSERT returns early, so later tests in
    // the process get the earlier matrix back.
    ~GameLayers() {
      for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) engine::Physics::IgnoreLayerCollision(a, b, ignored[a][b]);
    }
    bool ignored[32][32];
  };
  static int Count(const char* name) {
    int n = 0;
    // The comparison adds 1 for an exact name match and 0 otherwise.
    engine::GameObject::ForEachObject([&](engine::GameObject& go) { n += go.name() == name; });
    return n;
  }
};

TEST_F(HuntersAndAttackers, AHunterInTheSeaFiresOnlyWhileTheCrocodileIsInItsSphere) {
  engine::GameObject* npc = SpawnFighter("Hunter", {10, 0.5f, 10});
  auto* hunter = npc->GetComponent<HunterAI>();
  auto* detector = npc->GetComponentInChildren<HunterPlayerDetector>();
  auto* anim = hunter->anim.get();
  Frame();
  Touch(*hunter, "Water");
  EXPECT_TRUE(hunter->isOnWater);
  EXPECT_TRUE(anim->GetBool("Swim"));

  // The detector is called by hand here, so the distance between crocodile and hunter plays no
  // part.
  detector->OnTriggerEnter(*croc->GetComponent<engine::CharacterController>());
  EXPECT_FALSE(hunter->AttackPlayer) << "the body capsule is kept out";
  engine::Collider& head = PlayerPart();
  detector->OnTriggerEnter(head);
  EXPECT_TRUE(hunter->AttackPlayer);
  EXPECT_TRUE(anim->GetBool("Fire"));
  detector->OnTriggerExit(head);
  EXPECT_FALSE(hunter->AttackPlayer);
  EXPECT_FALSE(anim->GetBool("Fire"));
  detector->OnTriggerEnter(head);
  // No exit was sent for the head after its second entry, so the water contact alone must clear
  // the flag.
  Touch(*hunter, "Water");  // touching the sea again stops the firing too
  EXPECT_FALSE(hunter->AttackPlayer);
}

TEST_F(HuntersAndAttackers, ALandedHunterWalksTwoSecondsThenFiresForGoodWhereverTheCrocodileGoes) {
  engine::GameObject* npc = SpawnFighter("Hunter", {10, 0.5f, 10});
  auto* hunter = npc->GetComponent<HunterAI>();
  auto* detector = npc->GetComponentInChildren<HunterPlayerDetector>();
  Frame();
  Touch(*hunter, "Water");
  Touch(*hunter, "Land");
  EXPECT_TRUE(hunter->OnLand);
  EXPECT_FALSE(detector->gameObject().activeSelf()) << "the sphere is off once landed";
  EXPECT_TRUE(hunter->anim->GetBool("Walk"));
  // 1.9 s falls just short of the two-second walk and the next 0.2 s brings it to 2.1 s, so the
  // pair of checks brackets the switch.
  Run(1.9f);
  EXPECT_FALSE(hunter->AttackPlayer);
  Run(0.2f);
  EXPECT_TRUE(hunter->AttackPlayer);
  EXPECT_TRUE(hunter->anim->GetBool("Fire"));
  EXPECT_TRUE(hunter->agent->isStopped);

  // From about (10, 10) this is some 57 m away. With the sphere switched off, no exit can end the
  // firing.
  PlaceCrocodile({-30, 0, -30});
  Frame(2);
  EXPECT_TRUE(hunter->AttackPlayer);
  const engine::Vector3 facing = npc->transform().forward();
  const engine::Vector3 towards = engine::math::Normalized(croc->transform().position() - npc->transform().position());
  // The target vector includes height, so the 3 degrees leave room for it: half a metre over 57 m
  // tilts it by about 0.5 degrees.
  EXPECT_LT(engine::math::Angle(facing, towards), 3.0f) << "it turns to the crocodile every frame";
}

// The camera's culling rests the animators and agents of unseen NPCs; a landed hunter's shots
// come from its fire animation and its stand from its stopped agent, so neither may depend on
// being seen.
TEST_F(HuntersAndAttackers, ALandedHunterStandsAndFiresWhetherOrNotACameraSeesIt) {
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->setTag("MainCamera");
  eye->transform().setPosition({10, 1, 0});  // looking along +z at the hunter
  eye->AddComponent<engine::Camera>();
  eye->AddComponent<OcclusionController>();
  engine::GameObject* npc = SpawnFighter("Hunter", {10, 0.5f, 10});
  auto* hunter = npc->GetComponent<HunterAI>();
  hunter->anim->setEnabled(true);  // as the activation range wakes it
  Frame();
  Touch(*hunter, "Water");
  Touch(*hunter, "Land");
  // Two seconds of walking plus half a second for the animator to reach its Fire state, which the
  // next checks require.
  Run(2.5f);
  ASSERT_TRUE(hunter->AttackPlayer);
  ASSERT_TRUE(hunter->anim->GetCurrentAnimatorStateInfo(0).IsName("Fire"));
  // Waiting one full clip length plus half a second covers a whole cycle from whatever point the
  // clip has reached, so a fire event must fall within it.
  const float shotEvery = hunter->anim->GetCurrentAnimatorStateInfo(0).length;
  const engine::Vector3 stand = npc->transform().position();

  struct Case {
    const char* view;
    engine::Vector3 eyeAt;
  };
  // The camera looks along +z and the hunter stands near z = 10. From z = 30 it is behind the
  // camera; from z = -150 it lies ahead but about 160 m off.
  for (Case c : {Case{"behind the camera", {10, 1, 30}}, Case{"seen again", {10, 1, 0}},
                 Case{"beyond the culling distance", {10, 1, -150}}}) {
    SCOPED_TRACE(c.view);
    eye->transform().setPosition(c.eyeAt);
    // Read anew for each view, so a shot from an earlier case cannot satisfy this one.
    const float before = Health();
    Run(shotEvery + 0.5f);
    EXPECT_LT(Health(), before) << "a shot lands";
    EXPECT_TRUE(hunter->agent->isStopped);
    EXPECT_LT(engine::math::Distance(npc->transform().position(), stand), 0.3f) << "it keeps its stand";
  }
}

TEST_F(HuntersAndAttackers, AGrabbedHunterLiesInTheJawsAsPlacedAndNoLongerTurnsToTheCrocodile) {
  // In the 1.0 s case the two-second walk would end during the 2 s run after the grab, so a switch
  // left pending would show up as a turn.
  for (float landedFor : {2.5f, 1.0f}) {  // firing, and still walking with the switch to firing due
    SCOPED_TRACE(landedFor);
    engine::GameObject* npc = SpawnFighter("Hunter", {10, 0.5f, 10});
    auto* hunter = npc->GetComponent<HunterAI>();
    Frame();
    Touch(*hunter, "Water");
    Touch(*hunter, "Land");
    Run(landedFor);
    npc->GetComponent<NPCDestroyController>()->IsGrabbed(true);
    engine::GameObject* jaw = engine::GameObject::Create("Jaw");
    jaw->transform().setPosition(croc->transform().position() + engine::Vector3(0, 0.5f, 1.5f));
    npc->transform().SetParent(&jaw->transform(), true);
    // SetParent kept the world pose, so the local position and angles are set afterwards to place
    // the hunter in the jaw.
    npc->transform().setLocalPosition(engine::Vector3(0.0f));
    npc->transform().setLocalEulerAngles({0, 90, 0});
    const engine::Quaternion held = npc->transform().localRotation();
    Run(2.0f);
    // The jaw stays still, so a change in local rotation can come only from something still
    // turning the hunter.
    EXPECT_LT(engine::math::Angle(npc->transform().localRotation(), held), 0.5f);
  }
}

// The real crocodile walking up to a swimmer ashore and to a hunter still in the sea: both
// detectors keep its body capsule out, so they answer its other colliders tagged "Player".
TEST_F(HuntersAndAttackers, TheCrocodileComingNearStirsASwimmerAshoreAndAHunterInTheSea) {
  // Here physics delivers the trigger contacts, so which layers may touch matters, unlike in the
  // tests that call the detector directly.
  GameLayers layers;
  content::RegisterBeachLife();
  engine::GameObject* swimmer = engine::Instantiate(engine::Resources::Load(std::string(content::kSwimmer)),
                                                    {20, 0, 0}, engine::math::kIdentity);
  engine::GameObject* npc = SpawnFighter("Hunter", {-20, 0.5f, 0});
  auto* swim = swimmer->GetComponent<StartSwimming>();
  auto* hunter = npc->GetComponent<HunterAI>();
  Frame();
  Touch(*swim, "Water");
  Touch(*swim, "Land");
  Touch(*hunter, "Water");
  // Cleared first, so the scream found below must come from the swimmer's flight.
  gm->SetSoundState(SoundState::NONE);

  // 4 m from the swimmer at x = 20 but 36 m from the hunter at x = -20. The later move to x = -12
  // reverses this: 8 m from the hunter and 32 m from the swimmer.
  PlaceCrocodile({16, 0, 0});
  Frame(3);
  EXPECT_TRUE(swim->anim->GetBool("Run")) << "the swimmer flees";
  EXPECT_EQ(gm->GetSoundState(), SoundState::SCREAMSOUND);
  EXPECT_FLOAT_EQ(swim->agent->speed, 3.5f);
  PlaceCrocodile({-12, 0, 0});
  Frame(3);
  EXPECT_FALSE(swim->anim->GetBool("Run")) << "and walks once the crocodile is gone";
  EXPECT_FLOAT_EQ(swim->agent->speed, 1.2f);
  EXPECT_TRUE(hunter->AttackPlayer) << "the hunter fires";
  EXPECT_TRUE(hunter->anim->GetBool("Fire"));
  PlaceCrocodile({0, 0, 30});
  Frame(3);
  EXPECT_FALSE(hunter->AttackPlayer) << "and stops once the crocodile is gone";
}

TEST_F(HuntersAndAttackers, EachShotTakesATenthAndLeavesItsEffects) {
  engine::GameObject* npc = SpawnFighter("Hunter", {10, 0.5f, 10});
  auto* hunter = npc->GetComponent<HunterAI>();
  Frame();
  hub->setHealth(0.55f);
  // Calls the animation event directly, so one call is exactly one shot: 0.55 - 0.1 = 0.45. The
  // effects are counted before the second shot can add more.
  hunter->FireAnimationEvent();
  EXPECT_FLOAT_EQ(Health(), 0.45f);
  EXPECT_EQ(Count("MuzzleFlash"), 1);
  EXPECT_EQ(Count("Shell"), 1);
  EXPECT_EQ(Count("ShotHit"), 1);
  // Less than one shot's worth is left: 0.05 - 0.1 would give -0.05 without the lower limit.
  hub->setHealth(0.05f);
  hunter->FireAnimationEvent();
  EXPECT_FLOAT_EQ(Health(), 0.0f) << "the bar stays within 0 and 1";
}

TEST_F(HuntersAndAttackers, TheTreeAttackerPatrolsChasesStrikesAndStopsAfterTheDeath) {
  engine::GameObject* npc = nullptr;
  {
    engine::CreationBatch batch;
    npc = SpawnFighter("Thug", {0, 0, 0});
    // The way-points are assigned within the batch, before the first frame runs. The blackboard
    // check below confirms that both reached the tree.
    npc->GetComponent<AttackingAi>()->wayPoints = {Point({6, 0, 0}), Point({-6, 0, 0})};
  }
  auto* tree = npc->GetComponent<engine::BehaviourTree>();
  auto* agent = npc->GetComponent<engine::NavMeshAgent>();
  PlaceCrocodile({30, 0, 30});
  Run(0.5f);
  ASSERT_NE(tree->blackboard().Objects("wayPoints"), nullptr);
  EXPECT_EQ(tree->blackboard().Objects("wayPoints")->size(), 2u);
  // Either way-point may be chosen first, so the sign of x is dropped.
  EXPECT_NEAR(std::abs(agent->destination().x), 6.0f, 0.5f) << "patrols a way-point";

  PlaceCrocodile({8, 0, 0});
  Run(0.5f);
  EXPECT_LT(engine::math::Distance(agent->destination(), croc->transform().position()), 1.5f) << "runs at the crocodile";

  const float before = Health();
  // Set down 2 m from wherever the attacker now is, so the time that follows goes to striking and
  // not to running.
  PlaceCrocodile(npc->transform().position() + engine::Vector3(0, 0, 2));
  Run(3.5f);
  EXPECT_LT(Health(), before - 0.05f) << "strikes land";

  hub->setHealth(0.0f);
  // Gives the hub frames in which to notice the empty bar and mark the crocodile dead.
  Run(1.0f);
  EXPECT_FALSE(hub->isPlayerAllive);
  const float dead = Health();
  Run(3.0f);
  EXPECT_FLOAT_EQ(Health(), dead);
  // The crocodile has not been moved, so a destination over 3 m from it means the tree has dropped
  // the chase.
  EXPECT_GT(engine::math::Distance(agent->destination(), croc->transform().position()), 3.0f) << "back on patrol";
}

}  // namespace
}  // namespace game::testing
