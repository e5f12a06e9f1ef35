// The player's crocodile: locomotion (Player1) plus the bite, the tap-to-follow walk toward a
// marked NPC, the damage and healing effects and the hooks its animation events call. One per
// play scene, on the crocodile object, which it names "Player" when it wakes.
#pragma once

#include "engine/core/coroutine.h"
#include "game/player/Player1.h"

namespace game {

class TutorialTrigger;
class AnimateMaterial;

class PlayerController : public Player1 {
 public:
  static constexpr float kBiteLockSeconds = 0.32f;
  static constexpr float kFollowSpeed = 8.0f;     // metres/second, straight at the target
  static constexpr float kFollowTurnRate = 8.0f;  // radians/second
  static constexpr float kFollowStopDistance = 3.0f;
  static constexpr float kJawLift = 0.2f;  // metres along the animal's up axis

  bool isAttack = false;                        // a bite is in progress; movement waits for it
  engine::Ref<engine::GameObject> jaw;          // eaten prey is parented here
  engine::Ref<engine::GameObject> scaleEffect;  // re-shown when the animal grows
  bool isFollowTarget = false;
  engine::Ref<engine::Transform> targetToFollow;
  engine::Ref<TutorialTrigger> playerTrigger;  // NPCs in range, kept by the tutorial trigger
  engine::Ref<engine::GameObject> DetectionTrigger;
  engine::Ref<engine::GameObject> hitEffect, healingEffect;
  engine::Ref<AnimateMaterial> playerMaterial;  // flashes the body on damage

  void Awake() override;
  void Start() override;
  void Update() override;

  void run();
  void walk();
  void swim();
  void MeleeAttack();
  void Attack();
  void PlayHitColor();
  void PlayHealingEffect();
  void JawPositionAnimationEvent();
  void playAttackSound();
  void TurnOnGravity();

 protected:
  bool FollowWalkDrives() const override;

 private:
  void FollowTarget();
  engine::Coroutine ReleaseAttack();
};

}  // namespace game
