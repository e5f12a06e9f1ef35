// The armed pursuer: patrols its way-points, chases the crocodile inside pursuit distance and
// attacks at close range; each hit of its attack animation (AttackPlayer) takes attackDamage off
// the health bar and flashes the crocodile red. The state is decided at the end of a frame and
// acted on in the next. The crocodile's death or the level's result turns every pursuer into a
// patroller for the rest of the level. Grabbed, it stops turning and drops its weapon, if it
// carries one, with a throw. A prey NPC like the others ("Enemy").
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/navigation/navmesh.h"
#include "engine/navigation/navmesh_agent.h"
#include "game/hunting/PreyGrabLinks.h"

namespace game {

class PlayerController;

enum class States : std::int32_t { PETROL = 0, PURSUE = 1, ATTACK = 2 };

class UnicornController : public engine::Behaviour, public ArmedPursuerBrain {
 public:
  static constexpr float kDropImpulse = 5.0f;    // newton-seconds along the crocodile's up and forward
  static constexpr float kRandomPlaceRange = 10.0f;  // metres

  States currentState = States::PETROL;
  float attackDamage = 0.1f;  // health-bar fill per hit
  engine::Ref<engine::Animator> playerAnimator;
  float walkSpeed = 2.0f;          // metres/second
  float runSpeed = 5.0f;           // metres/second
  float angularWalkSpeed = 120.0f;  // degrees/second
  float angularRunSpeed = 120.0f;   // degrees/second
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Ref<engine::Animator> animator;
  float distanceToPursue = 10.0f;  // metres; pursue when closer
  float distanceToAttack = 4.0f;   // metres; attack at or below
  float rotationSpeed = 5.0f;      // degrees/second
  bool isRotateAllow = true;
  bool isOnlyPatrol = false;
  bool isWeapon = false;
  engine::Ref<engine::GameObject> weapon;
  engine::Ref<PlayerController> _controller;
  float remainDistance = 0.0f;
  float targetDistPrediction = 20.0f;
  float targetDistPredictionMult = 20.0f;
  engine::Ref<engine::Transform> target;
  engine::Vector3 targetPosition{0.0f};
  engine::NavMeshHit hit;
  bool randomPatrol = false;
  float waypointPauseDuration = 0.0f;  // seconds
  float arriveDistance = 0.2f;         // metres
  bool pausePetrol = false;
  std::vector<engine::Ref<engine::GameObject>> waypoints;
  std::int32_t waypointIndex = 0;
  float waypointReachedTime = 0.0f;  // game time; -1 = not reached yet

  UnicornController();
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  // Bound to the attack animation's hit event.
  void AttackPlayer();
  void ThisAiDied(engine::Transform& player) override;
  void SetRotateAllow(bool allow) override { isRotateAllow = allow; }
  void SetState(States state) { currentState = state; }
  void AssignRandomPosition();

  bool Walking() const { return walking_; }
  void Walking(bool v);
  bool Running() const { return running_; }
  void Running(bool v);
  bool Attcking() const { return attacking_; }
  void Attcking(bool v);

  // The steps of one frame, exposed for tests.
  void Act();
  States Decide();
  void Patrol();
  engine::Vector3 PredictedPoint();

 private:
  void OnlyPatrol();
  void ResetOthers();
  void TurnTowardsPlayer();
  bool walking_ = false, running_ = false, attacking_ = false, idle_ = false, surprise_ = false;
};

}  // namespace game
