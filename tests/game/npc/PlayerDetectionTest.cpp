// The fleeing trigger under each NPC: the crocodile coming within reach makes the NPC run (and a
// man scream), leaving makes it walk again; the trigger keeps its own kinematic body.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/capsule_collider.h"
#include "game/core/ServiceLink.h"
#include "tests/support/recording_sounds.h"
#include "game/player/PlayerDetection.h"
#include "tests/game/npc/NPCWorld.h"

namespace game {
namespace {

using testing::NPCWorld;

class Fleeing : public NPCWorld {
 protected:
  void SetUp() override {
    // The base set-up resets the engine, so it has to run before the sound manager and crocodile
    // are created.
    NPCWorld::SetUp();
    sounds = engine::GameObject::Create("SoundManager")->AddComponent<testing_support::RecordingSounds>();
    croc = engine::GameObject::Create("PlayerCrocodile");
    croc->setTag("Player");
    // At 40 m the crocodile starts out of the trigger's reach, so an NPC spawned at the origin
    // begins by walking.
    croc->transform().setPosition({40, 0, 0});
    auto* body = croc->AddComponent<engine::Rigidbody>();
    body->setIsKinematic(true);
    croc->AddComponent<engine::CapsuleCollider>()->setCenter({0, 1, 0});
  }
  // Works only for NPCs that have the trigger child; the result of Find is used without a check.
  static PlayerDetection* DetectionOf(engine::GameObject* npc) {
    return npc->transform().Find("PlayerDetectionSphere")->gameObject().GetComponent<PlayerDetection>();
  }

  testing_support::RecordingSounds* sounds = nullptr;
  engine::GameObject* croc = nullptr;
};

TEST_F(Fleeing, TheCrocodileNearbyMakesTheNPCRunAndAwayMakesItWalk) {
  engine::GameObject* npc = Spawn("NPC/Human_Surfer", {0, 0, 0});
  auto* animator = npc->GetComponent<engine::Animator>();
  auto* agent = npc->GetComponent<engine::NavMeshAgent>();
  const PlayerDetection* detection = DetectionOf(npc);
  EXPECT_TRUE(animator->GetBool("Walk")) << "a wandering NPC starts walking";
  // Speeds are compared with the trigger's own fields, so retuning the prefab does not break the
  // test.
  EXPECT_EQ(agent->speed, detection->WalkSpeed);

  croc->transform().setPosition({3, 0, 0});
  Run(0.1f);
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_FALSE(animator->GetBool("Walk"));
  EXPECT_EQ(agent->speed, detection->RunSpeed);
  // The whole list is compared, so exactly one scream is allowed, although the crocodile stays in
  // reach for all six frames.
  EXPECT_EQ(sounds->Starting("playHumanSound"), std::vector<std::string>{"playHumanSound " + std::to_string(PlayerDetection::kMaleScream)});

  croc->transform().setPosition({40, 0, 0});
  Run(0.1f);
  EXPECT_TRUE(animator->GetBool("Walk"));
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_EQ(agent->speed, detection->WalkSpeed);
}

TEST_F(Fleeing, AnimalsFleeWithoutAScreamAndOtherBodiesChangeNothing) {
  engine::GameObject* npc = Spawn("NPC/Animal_Deer", {0, 0, 0});
  auto* animator = npc->GetComponent<engine::Animator>();
  engine::GameObject* crate = engine::GameObject::Create("Crate");
  crate->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
  crate->AddComponent<engine::CapsuleCollider>();
  // The crate is placed nearer than the crocodile will be, 2 m against 3 m, so distance cannot be
  // the reason it is ignored.
  crate->transform().setPosition({2, 0, 0});
  Run(0.1f);
  EXPECT_FALSE(animator->GetBool("Run")) << "only colliders tagged Player count";
  croc->transform().setPosition({-3, 0, 0});
  Run(0.1f);
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_TRUE(sounds->Starting("playHumanSound").empty());
}

TEST_F(Fleeing, ATriggerOutsideAnNPCKeepsTheBrainSetInTheScene) {
  engine::GameObject* npc = Spawn("NPC/Human_Tourist", {0, 0, 0});
  PlayerDetection* detection = nullptr;
  {
    engine::CreationBatch batch;  // wakes once the scene values are in
    // The trigger object has no parent, so a search upwards finds neither brain nor agent. The
    // brain assigned next must survive the waking at the end of this block.
    detection = engine::GameObject::Create("LooseTrigger")->AddComponent<PlayerDetection>();
    detection->wanderingAI = npc->GetComponent<WanderingAI>();
  }
  EXPECT_EQ(detection->wanderingAI.get(), npc->GetComponent<WanderingAI>()) << "no brain above it to replace it";
  EXPECT_FALSE(detection->agent) << "nor an agent";
}

}  // namespace
}  // namespace game
