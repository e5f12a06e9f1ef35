// The shotgun hunter: swims ashore like a swimmer, walks for two seconds once on land, then stands
// and fires at the crocodile for as long as it lives; each shot of the fire animation
// (FireAnimationEvent) takes a tenth off the health bar. While it is still in the water its
// detector sphere (HunterPlayerDetector) starts and stops the firing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/string_hash.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/navigation/navmesh_agent.h"

namespace game {

class HunterPlayerDetector;
class NPCDestroyController;

class HunterAI : public engine::Behaviour {
 public:
  static constexpr int Walk = engine::StringToHash("Walk");
  static constexpr int Fire = engine::StringToHash("Fire");
  static constexpr int Swim = engine::StringToHash("Swim");
  static constexpr float kSwimSpeed = 2.5f;     // metres/second
  static constexpr float kLandSpeed = 1.5f;     // metres/second
  static constexpr float kBaseOffset = -0.3f;   // metres, in water and on land
  static constexpr float kWalkSeconds = 2.0f;   // on land before it fires
  static constexpr float kPointReached = 2.0f;  // metres
  static constexpr int kShotgunSound = 3;       // the sound manager's human sound

  engine::Ref<engine::Animator> anim;
  std::int32_t RandomNumber = 0;
  engine::Ref<engine::NavMeshAgent> agent;
  std::vector<engine::Ref<engine::GameObject>> wayPoints;
  std::int32_t lastRandomNumber = 0;
  bool OnLand = false;
  std::int32_t path = 0;
  bool AttackPlayer = false;
  engine::Ref<engine::Transform> shootTransform;
  engine::Ref<engine::Transform> shellTransform;
  engine::Prefab MuzzleFlash;
  engine::Prefab shell;
  engine::Prefab EffectOnPlayer;
  engine::Ref<engine::GameObject> waterEffect;
  bool isOnWater = false, isOnLand = false;

  HunterAI();
  void Awake() override;
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;

  void GenrateRandomPath();
  void AssignLastPath();
  void SwitchToFiring();
  void FireAnimationEvent();

 private:
  engine::Ref<engine::Transform> player_;  // the level's crocodile, taken when loaded
  engine::Ref<NPCDestroyController> removal_;
};

}  // namespace game
