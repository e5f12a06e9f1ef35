// A swimmer that comes ashore (also the jet-ski rider once thrown off): idle until its first
// contact with the sea, then it swims to a point of its running route, walks the route once it
// touches land and picks a new point at every arrival. The route is chosen by `path`.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/navigation/navmesh_agent.h"

namespace game {

class References;

class StartSwimming : public engine::Component {
 public:
  static constexpr float kSwimSpeed = 2.5f;        // metres/second
  static constexpr float kSwimOffset = -0.3f;      // metres below the surface
  static constexpr float kWalkSpeed = 1.1f;        // metres/second
  static constexpr float kWalkOffset = -0.1f;      // metres
  static constexpr float kPointReached = 2.0f;     // metres

  engine::Ref<engine::GameObject> waterEffect;
  bool OnLand = false;
  std::int32_t path = 0;
  bool isOnWater = false, isOnLand = false;
  engine::Ref<engine::Animator> anim;
  engine::Ref<References> Data;
  std::int32_t RandomNumber = 0;
  engine::Ref<engine::NavMeshAgent> agent;
  std::vector<engine::Ref<engine::GameObject>> wayPoints;
  std::int32_t lastRandomNumber = 0;

  void Awake() override;
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;

  void GenrateRandomPath();
  void AssignLastPath();
};

}  // namespace game
