// The brain of a rival crocodile: it claims a free NPC of the level's prey kind, chases it over
// land and water with its navigation agent, eats it with its own mouth trigger, pauses and
// claims the next. In the kill race it waits 4 s at the start and changes speed every 10 s; in
// the menu scene ("Plugins") the same brain drives the show crocodiles, faster and at once.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/collider.h"
#include "game/hunting/PreyGrabLinks.h"

namespace game {

class WanderingAI;

class Competitor : public engine::Behaviour, public RivalEater {
 public:
  static constexpr float kStartWait = 4.0f;       // seconds after loading, outside the menu scene
  static constexpr float kSpeedChangeEvery = 10.0f;
  static constexpr float kEatPause = 3.0f;
  static constexpr float kFollowSpeed = 3.0f;     // metres/second while following, until the next change
  static constexpr float kMenuSpeed = 6.0f;
  static constexpr float kKeepDestinationWithin = 3.0f;  // metres to the target
  static constexpr float kSearchRadius = 60.0f;
  static constexpr float kLandBaseOffset = -0.08f;   // metres
  static constexpr float kWaterBaseOffset = -0.69f;  // sunk to the eyes
  static constexpr int kSearchSlots = 10;
  static constexpr int kLiveSlotsBeforeFallback = 8;  // slots 0..7 empty or gone: search the areas
  static constexpr const char* kMenuSceneName = "Plugins";

  static constexpr int Swim1 = engine::StringToHash("Swim");
  static constexpr int Death1 = engine::StringToHash("Death");
  static constexpr int BiteHigh = engine::StringToHash("BiteHigh");
  static constexpr int Low = engine::StringToHash("BiteLow");
  static constexpr int GetHit = engine::StringToHash("GetHit");
  static constexpr int Walk1 = engine::StringToHash("Walk");
  static constexpr int Run = engine::StringToHash("Run");
  static constexpr int Bite = engine::StringToHash("Bite");

  engine::Ref<engine::Transform> Target;  // the prey being chased
  engine::Ref<engine::GameObject> jaw;     // where eaten prey is held (scene)
  bool isMainMenu = false;                 // scene flag of the menu crocodiles
  engine::Ref<engine::NavMeshAgent> _agent;
  engine::Ref<engine::Animator> _anim;
  bool StartFollow = false;
  bool onLand = false, onWater = false;
  bool isMenuScenes = false;
  int _layerMask = engine::LayerMask::kEverything;  // layers searched for prey (scene)
  std::array<engine::Ref<engine::Collider>, kSearchSlots> c;  // reused, never cleared
  engine::Ref<WanderingAI> _wanderingAI;

  Competitor();
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // RivalEater
  engine::Transform* RivalJaw() const override { return jaw ? &jaw->transform() : nullptr; }
  void BiteAndEat() override;

  void ChangeTarget(engine::Transform* enemy) { Target = enemy; }
  void DecideAnimation();
  void setStartFollow();
  void RandomSpeed();
  void FindTarget();
  void SearchNewTarget();

  // The speed range of a level index: whole numbers from 2 to this, inclusive.
  static int TopSpeedOfLevel(int level);

 private:
  void Follow();
  void SetAnimation(int id);
  bool TryClaim(engine::GameObject& npc);
};

}  // namespace game
