// A prey NPC's life: asleep outside the activation range and awake inside it, the death
// animation whatever the grabbed value, the removal countdown that starts with the eat
// animation and pauses out of range, and the NPC state scripts of its animator.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/npc/NPCStateScripts.h"
#include "game/npc/WanderingAI.h"
#include "game/player/PlayerDetection.h"
#include "tests/game/npc/NPCWorld.h"

namespace game {
namespace {

using testing::NPCWorld;

// Follows prefab NPCs from sleep through waking to death and removal, stepping the world at 60
// frames a second. Where a test adds the activation range, its trigger box around the origin
// decides who is awake, and teleporting an NPC across the edge switches it. Death goes from the
// grabbed setter to the animator's bool, then through the animator's states to the removal flag,
// which starts a countdown. State scripts clear animator bools along the way, so a test may find a
// bool changed that it set itself.
class NPCLifecycle : public NPCWorld {};

TEST_F(NPCLifecycle, AnNPCSleepsOutsideTheRangeAndWakesInsideIt) {
  AddActivationRange();
  // The range reaches 20 m from the origin in x and z, so x = 60 is well outside and (5, 5) is
  // inside.
  engine::GameObject* outside = Spawn("NPC/Human_Tourist", {60, 0, 0});
  engine::GameObject* inside = Spawn("NPC/Human_Surfer", {5, 0, 5});
  Run(0.1f);
  EXPECT_TRUE(Asleep(outside));
  EXPECT_TRUE(Awake(inside));

  Teleport(inside, {60, 0, 10});
  Run(0.1f);
  EXPECT_TRUE(Asleep(inside)) << "leaving the range puts it back to sleep";
  Teleport(outside, {0, 0, -5});
  Run(0.1f);
  EXPECT_TRUE(Awake(outside));
}

TEST_F(NPCLifecycle, AnAwakeNPCThatIsPushedComesToRest) {
  AddActivationRange();
  engine::GameObject* npc = Spawn("NPC/Human_Tourist", {5, 0, 5});
  // With wandering off, any distance covered must come from the push.
  npc->GetComponent<WanderingAI>()->isMove = false;  // one that stands, as at a beach game
  Run(0.2f);
  ASSERT_TRUE(Awake(npc));
  const engine::Vector3 before = npc->transform().position();
  // At 1 m/s, three seconds without braking would carry it 3 m, far past the 0.5 m allowed.
  npc->GetComponent<engine::Rigidbody>()->setVelocity({1, 0, 0});  // a passer-by bumps it
  Run(3.0f);
  EXPECT_LT(engine::math::Distance(npc->transform().position(), before), 0.5f) << "it does not glide off";
}

TEST_F(NPCLifecycle, TheRangeIgnoresTheFleeingTriggerAndBodiesThatAreNoNPCs) {
  AddActivationRange();
  engine::GameObject* box = engine::GameObject::Create("Crate");
  box->transform().setPosition({0, 0, 0});
  auto* body = box->AddComponent<engine::Rigidbody>();
  // Kinematic and inside the range, so the crate would turn dynamic if the range woke every body
  // it met.
  body->setIsKinematic(true);
  box->AddComponent<engine::BoxCollider>();
  engine::GameObject* npc = Spawn("NPC/Animal_Deer", {3, 0, 0});
  Run(0.5f);
  EXPECT_TRUE(body->isKinematic()) << "only NPC bodies are woken";
  engine::Transform* trigger = npc->transform().Find("PlayerDetectionSphere");
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->gameObject().GetComponent<engine::Rigidbody>()->isKinematic())
      << "the fleeing trigger keeps its kinematic body";
  // A body wrongly made dynamic would have dropped measurably during the half second.
  EXPECT_NEAR(trigger->position().y, 0.0f, 1e-3f) << "and does not fall";
}

TEST_F(NPCLifecycle, SettingGrabbedStartsTheDeathAnimationWhateverTheValue) {
  engine::GameObject* npc = Spawn("NPC/Human_Tourist", {0, 0, 0});
  auto* removal = npc->GetComponent<NPCDestroyController>();
  auto* animator = npc->GetComponent<engine::Animator>();
  for (bool value : {false, true}) {
    // Cleared on each pass, so the second value has to raise the bool itself.
    animator->SetBool("Death", false);
    removal->IsGrabbed(value);
    EXPECT_EQ(removal->IsGrabbed(), value);
    EXPECT_TRUE(animator->GetBool("Death")) << "IsGrabbed = " << value;
  }
}

TEST_F(NPCLifecycle, TheEatAnimationStartsARemovalThatPausesOutOfRange) {
  AddActivationRange();
  engine::GameObject* npc = Spawn("NPC/Human_Fisherman", {0, 0, 0});
  // The reference turns false once the object is destroyed, whereas the raw pointer would dangle.
  engine::Ref<engine::GameObject> alive(npc);
  auto* removal = npc->GetComponent<NPCDestroyController>();
  Run(0.1f);
  ASSERT_TRUE(Awake(npc));
  // Set by hand in place of the eat animation, so the countdown starts at a known moment: 2.5 s
  // less 1 s in range leaves 1.5 s.
  removal->ParentNull = true;
  Run(1.0f);
  EXPECT_NEAR(removal->timer, 1.5f, 0.05f);

  Teleport(npc, {80, 0, 0});  // an eaten NPC drifting out of range
  Run(5.0f);
  ASSERT_TRUE(alive) << "no removal out of range";
  EXPECT_NEAR(removal->timer, 1.5f, 0.05f) << "the countdown waits";

  Teleport(npc, {1, 0, 1});
  // In-range time is now 1.0 + 1.4 = 2.4 s, just short of 2.5 s. The next 0.2 s carries it past.
  Run(1.4f);
  EXPECT_TRUE(alive);
  Run(0.2f);
  EXPECT_FALSE(alive) << "gone 2.5 s of in-range time after the eat animation began";
}

TEST_F(NPCLifecycle, AGrabbedNPCDiesThroughItsAnimatorAndIsRemovedAfterTheEatAnimation) {
  AddActivationRange();
  engine::GameObject* npc = Spawn("NPC/Human_Tourist", {0, 0, 0});
  engine::Ref<engine::GameObject> alive(npc);
  auto* removal = npc->GetComponent<NPCDestroyController>();
  auto* animator = npc->GetComponent<engine::Animator>();
  Run(0.1f);
  animator->SetFloat("GrabFactor", 1.0f);  // held in the jaws
  removal->IsGrabbed(true);
  float untilEat = 0.0f;
  // The 2 s limit lets the test fail instead of hanging if the eat animation is not reached.
  while (!removal->ParentNull && untilEat < 2.0f) {
    Frame();
    untilEat += kDt;
  }
  EXPECT_LT(untilEat, 0.7f) << "the death state leads into the eat animation";
  EXPECT_FALSE(animator->GetBool("Death")) << "the death state clears its own bool";
  // The flag can be raised while the animator is still blending, when Struggle is the next state
  // and not yet the current one.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Struggle") ||
              animator->GetNextAnimatorStateInfo(0).IsName("Struggle"));
  Run(2.4f);
  EXPECT_TRUE(alive);
  Run(0.2f);
  EXPECT_FALSE(alive) << "removed 2.5 s after the eat animation began";
}

TEST_F(NPCLifecycle, WalkAndRunStatesClearTheOtherBool) {
  engine::GameObject* npc = Spawn("NPC/Animal_Goat", {0, 0, 0});
  auto* animator = npc->GetComponent<engine::Animator>();
  // No activation range exists in this test to wake the NPC, so its animator is switched on by
  // hand.
  animator->setEnabled(true);
  animator->SetBool("Walk", true);
  // With both bools raised, Run must win and its state must clear Walk. Raising Walk again below
  // checks the opposite direction.
  animator->SetBool("Run", true);
  Run(0.5f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
  EXPECT_FALSE(animator->GetBool("Walk"));
  animator->SetBool("Walk", true);
  Run(0.5f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_FALSE(animator->GetBool("Run"));
}

TEST_F(NPCLifecycle, RandomGrabOnAnAnimatorWithoutRemovalControllerDoesNothing) {
  engine::GameObject* go = engine::GameObject::Create("Prop");
  auto* animator = go->AddComponent<engine::Animator>();
  animator->SetController(content::kNPCController);
  RandomGrab script;
  // The script is called directly with an empty state, since the object has an animator but no
  // NPCDestroyController.
  script.OnStateEnter(*animator, {}, 0);  // no controller to start: nothing to do, no crash
  SUCCEED();
}

}  // namespace
}  // namespace game
