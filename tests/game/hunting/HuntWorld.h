// Test fixture for the hunt: a flat ground, the player's crocodile as the play scene spawns it
// (with its mouth, range and marking triggers), the HUD with the hub and every widget, the
// manager object with the level references and the level-end controller, and prey placed by hand: a body, a collider,
// an animator with "Death" and "GrabFactor", a removal controller. Sounds and ads are recorded
// by small fakes (named for this fixture: the test binary is shared).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/animators/animators.h"
#include "content/hud/hunt_content.h"
#include "content/menus/level_end.h"
#include "content/prefabs/prefabs.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/hunting/EventHandler.h"
#include "game/hunting/NPCDetectionManager.h"
#include "game/missions/References.h"
#include "game/missions/TutorialTrigger.h"
#include "game/npc/NPCDestroyController.h"
#include "game/player/CameraRotation.h"
#include "game/player/PlayerController.h"
#include "game/player/SmoothFollow.h"
#include "game/ui/GameOverManager.h"
#include "tests/game/core/TempDataFolder.h"
#include "tests/support/fresh_runtime.h"
#include "tests/support/recording_sounds.h"

namespace game::testing {

class HuntAds : public engine::Component, public AdRequests {
 public:
  void Awake() override { AdsLink::Register(this, this); }
  void ShowRewardedAd() override {}
  void ShowInterstitialAd() override { ++interstitials; }
  int interstitials = 0;
};

class HuntWorld : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 64;  // exact in binary
  static inline const engine::Vector3 kPlayerAt{0.0f, 0.0f, 0.0f};

  void SetUp() override {
    testing_support::ResetRuntime();
    engine::Analytics::Reset();
    engine::Input::Reset();
    SmoothFollow::ResetShared();
    CameraRotation::ResetShared();
    EventHandler::playerCrocodileDied.Clear();
    EventHandler::OnLevelResult.Clear();
    content::RegisterAnimators();
    content::RegisterPlayerCrocodile();
    content::hud::RegisterHuntPrefabs();
    engine::AnimatorController::Register("TestPrey", std::string_view(R"({
      "parameters": [{"name": "Death", "type": "bool"}, {"name": "GrabFactor", "type": "float"}],
      "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "length": 1, "loop": true}]}]})"));
    UserPrefs::currentEpisode = 1;
    UserPrefs::currentLevel = 5;
    UserPrefs::isTutorialFinished = true;
    UserPrefs::tutorialLevel = 2;
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Analytics::Reset();
  }

  // The level: services, manager, ground, the crocodile and the HUD; then the hub starts.
  // Mode and mission count as the level screen would leave them.
  void StartLevel(GameMode mode, Constants::LevelType type, int missionCount) {
    Variables::_gameMode = mode;
    Constants::currentLevelType = type;
    Variables::currentMissionCount = missionCount;
    UserPrefs::Save();  // the game manager loads the profile when it starts: this one
    engine::GameObject* services = engine::GameObject::Create("GameManager");
    gm = services->AddComponent<GameManager>();
    sounds = services->AddComponent<testing_support::RecordingSounds>();
    ads = services->AddComponent<HuntAds>();

    manager = engine::GameObject::Create("Manager");
    manager->setTag("Manager");
    content::AddLevelEndComponents(*manager);
    content::hud::SetAttackTemplates(*manager->AddComponent<References>());
    if (onManager) onManager(*manager);
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->setTag("Land");
    ground->transform().setPosition({0, -5, 0});
    ground->AddComponent<engine::BoxCollider>()->setSize({400, 10, 400});

    {
      engine::CreationBatch batch;
      croc = engine::Instantiate(engine::Resources::Load("Player/PlayerCrocodile"), kPlayerAt, engine::math::kIdentity);
      canvas = engine::GameObject::Create("GameplayCanvas");
      canvas->AddComponent<engine::RectTransform>()->Stretch();
      canvas->AddComponent<engine::Canvas>();
      hud = engine::GameObject::Create("HUD");
      hud->transform().SetParent(&canvas->transform(), false);
      hud->AddComponent<engine::RectTransform>()->Stretch();
      hud->setTag("Hud");
      engine::GameObject* stick = engine::GameObject::Create("Joystick");
      stick->transform().SetParent(&hud->transform(), false);
      stick->AddComponent<engine::RectTransform>()->anchoredPosition = {-460, -190};
      joystick = stick->AddComponent<engine::Joystick>();
      content::hud::AddHuntingHud(*hud, stick);
    }
    hub = EventHandler::Instance.get();
    player = croc->GetComponent<PlayerController>();
    mouth = croc->GetComponentInChildren<NPCDetectionManager>(true);
    range = player->playerTrigger.get();
    Frame();  // everything starts
    gm->isGameplay = true;
  }

  // A prey NPC `ahead` metres in front of the crocodile's mouth line (2 m: in the mouth).
  engine::GameObject* Prey(const std::string& name, const std::string& tag, float ahead = 2.0f, float side = 0.0f) {
    engine::CreationBatch batch;
    engine::GameObject* go = engine::GameObject::Create(name);
    go->setTag(tag);
    go->transform().setPosition(croc->transform().position() + engine::Vector3(side, 0.0f, ahead));
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->setRadius(0.3f);
    capsule->setHeight(1.7f);
    capsule->setCenter({0, 0.85f, 0});
    go->AddComponent<engine::Animator>()->SetController("TestPrey");
    auto* npc = go->AddComponent<NPCDestroyController>();
    npc->playerEatAngle = 90.0f;
    return go;
  }
  // A prey far away, for in-range lists and attacks (never in the mouth).
  engine::GameObject* FarPrey(const std::string& name, const std::string& tag, float side) {
    return Prey(name, tag, 12.0f, side);
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(kDt);
  }
  void Run(float seconds) { Frame(static_cast<int>(seconds / kDt + 0.5f)); }
  // Frames until `done` holds (at most `limit` seconds); false if it never did.
  template <class F>
  bool RunUntil(F done, float limit = 2.0f) {
    for (float t = 0; t < limit; t += kDt) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  bool Press(const std::string& name) {
    engine::Button* b = engine::EventSystem::FindClickableButton(name);
    if (!b) return false;
    b->Press();
    return true;
  }
  engine::GameObject* HudPart(const char* name) const {
    engine::GameObject* found = nullptr;
    engine::GameObject::ForEachObject([&](engine::GameObject& go) {
      if (!found && go.name() == name && go.transform().IsChildOf(hud->transform())) found = &go;
    });
    return found;
  }
  bool Shown(const char* name) const {
    engine::GameObject* go = HudPart(name);
    return go && go->activeInHierarchy();
  }
  GameOverManager& gameOver() const { return *manager->GetComponent<GameOverManager>(); }
  std::string PreyLabel() const { return hub->preyCountLabel->text; }

  std::function<void(engine::GameObject&)> onManager;  // more components on the manager
  TempDataFolder data;
  GameManager* gm = nullptr;
  testing_support::RecordingSounds* sounds = nullptr;
  HuntAds* ads = nullptr;
  engine::GameObject* manager = nullptr;
  engine::GameObject* croc = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* hud = nullptr;
  engine::Joystick* joystick = nullptr;
  EventHandler* hub = nullptr;
  PlayerController* player = nullptr;
  NPCDetectionManager* mouth = nullptr;
  TutorialTrigger* range = nullptr;
};

}  // namespace game::testing
