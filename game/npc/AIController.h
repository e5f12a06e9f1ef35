// The three-state patroller and chaser: walks its way-points, runs at the crocodile once it is
// within the detection radius, and stands to attack within arrival distance; each hit of the
// attack animation (the event "Attack") takes a tenth off the crocodile's health bar. The state
// follows the distance every frame; the mode switches touch the animator and agent only on a
// change.
#pragma once

#include <limits>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/navigation/navmesh_agent.h"

namespace game {

enum class AIStates : std::int32_t { Patrol = 0, Pursue = 1, Attack = 2 };

class AIController : public engine::Component {
 public:
  static constexpr float kHitDamage = 0.1f;  // health-bar fill per attack hit

  float radiusForPlayerDetection = 5.0f;  // metres; pursue at or below; also the prediction scale
  AIStates currentAiState = AIStates::Patrol;
  std::vector<engine::Ref<engine::GameObject>> waypoints;
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  float walkSpeed = 1.5f;          // metres/second while patrolling
  float runSpeed = 3.0f;           // metres/second while pursuing
  float arriveDistance = 1.0f;     // metres; arrival tolerance and attack distance
  bool randomPatrol = false;
  float waypointPauseDuration = 0.0f;  // seconds at a reached way-point
  float rotationSpeed = 2.0f;          // degrees/second of turning towards the player
  float distanceOfPlayer = 2147483648.0f;
  float waypointReachedTime = 0.0f;  // game time; -1 = not reached yet
  std::int32_t waypointIndex = 0;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Animator> animator;
  engine::Vector3 targetPosition{0.0f};

  AIController();
  void Start() override;
  void Update() override;

  // Bound to the attack animation's hit event.
  void Attack();

  bool Walking() const { return walking_; }
  void Walking(bool v);
  bool Running() const { return running_; }
  void Running(bool v);
  bool Attacking() const { return attack_; }
  void Attacking(bool v);

  // Exposed for tests: the steps of one frame.
  AIStates DecideState();
  void Patrol();
  void Pursue();
  bool Arrived() const;

 private:
  void LookAtTarget();
  bool walking_ = false, running_ = false, attack_ = false;
};

}  // namespace game
