// Test fixture for the crocodile: a small coast — a land box tagged "Land" (top at y 0, z < 0),
// a thin shore ledge tagged "Water1" just beyond it, a sea tagged "Water" a little lower (so the
// animal can climb back out), the crocodile built as the play scene has it, the land probe, a
// joystick, and a running game manager. A recording sound sink, a stand-in hub and prey
// detector let a test switch run mode, boost and eating.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/animators/animators.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/analytics.h"
#include "engine/ui/joystick.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/player/CameraRotation.h"
#include "game/player/PlayerCollisionController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerGroundSeaController.h"
#include "game/player/PlayerHubLink.h"
#include "game/player/PreyDetector.h"
#include "game/player/SmoothFollow.h"
#include "tests/game/core/TempDataFolder.h"
#include "tests/support/fresh_runtime.h"
#include "tests/support/recording_sounds.h"

namespace game::testing {

class StandInHub : public engine::Component, public PlayerHub {
 public:
  void Awake() override { PlayerHubLink::Register(this, this); }
  engine::Joystick* joystick() const override { return stick.get(); }
  bool IsRun() const override { return run; }
  void IsRun(bool on) override { run = on; }
  bool IsBoost() const override { return boost; }
  void IsBoost(bool on) override { boost = on; }
  bool isFirstTutorialActive() const override { return firstTutorial; }
  // The tutorial calls have no visible effect here; they are counted, so a test can check that
  // they happened and how often.
  void CloseTutorialBg() override { ++closedTutorial; }
  void ShowHandForOtherTutorial() override { ++shownHand; }

  engine::Ref<engine::Joystick> stick;
  bool run = false, boost = false, firstTutorial = false;
  int closedTutorial = 0, shownHand = 0;
};

// Reports whatever the test last wrote to eating. SpawnCrocodile puts it on a "Mouth" child, so
// the player has a detector below it in the hierarchy.
class StandInDetector : public engine::Component, public PreyDetector {
 public:
  bool IsEatingPrey() const override { return eating; }
  bool eating = false;
};

class PlayerWorld : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;
  // With the 1.1 high capsule, a centre at 0.55 puts the capsule's bottom exactly at the object's
  // origin, so the crocodile stands on the land with its origin at y 0.
  static inline const engine::Vector3 kLandCenter{0.0f, 0.55f, 0.2f};
  // Half a unit higher than on land: the capsule's bottom is now 0.5 above the origin, so the body
  // hangs that much lower in the sea.
  static inline const engine::Vector3 kWaterCenter{0.0f, 1.05f, 0.2f};
  static constexpr float kSeaLevel = -0.25f;  // the sea's surface, below the land's top at 0
  static constexpr float kShoreZ = 0.0f;      // land ends, the ledge starts
  static constexpr float kLedgeDepth = 1.5f;  // the ledge reaches this far over the sea

  void SetUp() override {
    testing_support::ResetRuntime();
    engine::Analytics::Reset();
    engine::Input::Reset();
    // The camera scripts keep shared values outside their objects, so they are reset separately to
    // stop one test's camera state reaching the next.
    SmoothFollow::ResetShared();
    CameraRotation::ResetShared();
    content::RegisterAnimators();
    UserPrefs::currentLevel = 4;

    engine::GameObject* gmObject = engine::GameObject::Create("GameManager");
    gm = gmObject->AddComponent<GameManager>();
    sounds = gmObject->AddComponent<testing_support::RecordingSounds>();
    engine::GameObject* stickObject = engine::GameObject::Create("Joystick");
    stick = stickObject->AddComponent<engine::Joystick>();
    BuildCoast();
    Frame();  // the game manager starts
    // Set after the manager's first frame, so nothing it does on starting can overwrite it.
    gm->isGameplay = true;
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Analytics::Reset();
  }

  // The size goes to the collider and the transform's scale is left alone, so a box's top is
  // simply centre y plus half its height.
  static engine::GameObject* Box(const std::string& name, const std::string& tag, engine::Vector3 center,
                                 engine::Vector3 size) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->setTag(tag);
    go->transform().setPosition(center);
    go->AddComponent<engine::BoxCollider>()->setSize(size);
    return go;
  }

  void BuildCoast() {
    // Top at -5 + 5 = 0, and z from -100 to 0, so the land ends exactly at kShoreZ.
    Box("Ground", "Land", {0, -5, -50}, {200, 10, 100});
    // Spans z 0 to 1.5 with its top level with the land (-0.1 + 0.1 = 0). The collider is kept so
    // tests can reach it.
    water1 = Box("ShoreEdge", "Water1", {0, -0.1f, kShoreZ + kLedgeDepth / 2}, {200, 0.2f, kLedgeDepth})
                 ->GetComponent<engine::BoxCollider>();
    // Top at -0.25 - 5 + 5 = -0.25. The sea starts at z 0 as well, so its first 1.5 units lie
    // under the ledge.
    Box("Sea", "Water", {0, kSeaLevel - 5, 50}, {200, 10, 100});
  }

  // The crocodile and its land probe, woken together as a prefab would be.
  PlayerController* SpawnCrocodile(engine::Vector3 at, float yaw = 0.0f, bool withProbe = true) {
    // Holds back waking until the function returns, so the components wake with the mouth,
    // collider sizes and both centre values already in place. Waking them one by one would let the
    // early ones run before the later ones exist.
    engine::CreationBatch batch;
    engine::GameObject* croc = engine::GameObject::Create("PlayerCrocodile");
    croc->setTag("Player");
    croc->transform().setPosition(at);
    croc->transform().setEulerAngles({0, yaw, 0});
    cc = croc->AddComponent<engine::CharacterController>();
    cc->setRadius(0.5f);
    cc->setHeight(1.1f);
    cc->setCenter(kLandCenter);
    body = croc->AddComponent<engine::Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
    animator = croc->AddComponent<engine::Animator>();
    animator->SetController(content::kCrocodileController);
    engine::GameObject* mouth = engine::GameObject::Create("Mouth");
    mouth->transform().SetParent(&croc->transform(), false);
    detector = mouth->AddComponent<StandInDetector>();
    player = croc->AddComponent<PlayerController>();
    contacts = croc->AddComponent<PlayerCollisionController>();
    contacts->LandValueForCharacterController = kLandCenter;
    contacts->WaterValueForCharacterController = kWaterCenter;
    if (withProbe) {
      engine::GameObject* p = engine::GameObject::Create("LandProbe");
      p->transform().setPosition(at + engine::Vector3(0, 0.5f, 0));
      auto* trigger = p->AddComponent<engine::BoxCollider>();
      trigger->setIsTrigger(true);
      // Centred 0.5 above the spawn point and 2 high, so for a crocodile spawned at y 0 it reaches
      // from -0.5 to 1.5 and cuts through the land's surface.
      trigger->setSize({1.0f, 2.0f, 1.0f});
      p->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
      probe = p->AddComponent<PlayerGroundSeaController>();
    }
    return player;
  }

  StandInHub* AddHub() {
    hub = engine::GameObject::Create("HUD")->AddComponent<StandInHub>();
    // Assigned only after the hub component has been added, so the hub is registered before it has
    // a joystick to hand out.
    hub->stick = stick;
    return hub;
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(kDt);
  }
  // Adding 0.5 rounds to the nearest whole frame; without it a float quotient slightly under 30
  // would turn Run(0.5f) into 29 frames.
  void Run(float seconds) { Frame(static_cast<int>(seconds / kDt + 0.5f)); }
  void Stick(float x, float y) { stick->SetInput(x, y); }

  // Position and Yaw dereference player, so they may be used only after SpawnCrocodile.
  engine::Vector3 Position() const { return player->transform().position(); }
  float Yaw() const { return player->transform().eulerAngles().y; }
  static engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }

  // A member, so it is constructed before SetUp runs and destroyed after TearDown has reset the
  // engine.
  TempDataFolder data;
  GameManager* gm = nullptr;
  testing_support::RecordingSounds* sounds = nullptr;
  engine::Joystick* stick = nullptr;
  engine::BoxCollider* water1 = nullptr;
  engine::CharacterController* cc = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::Animator* animator = nullptr;
  StandInDetector* detector = nullptr;
  PlayerController* player = nullptr;
  PlayerCollisionController* contacts = nullptr;
  PlayerGroundSeaController* probe = nullptr;
  StandInHub* hub = nullptr;
};

}  // namespace game::testing
