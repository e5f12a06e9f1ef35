// On each beach-ball player, with its catch trigger: the ball (tagged "Beach_Ball") flying in is
// caught — hidden, held in the hand, the catch-and-throw animation starts — and the throw
// animation's event throws it at the other player; the ball can be caught again 0.1 s after the
// throw, so the thrower's own trigger does not take it back.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/engine.h"

namespace game {

class BeachBall;

class BeachBallGameHandler : public engine::Behaviour {
 public:
  static constexpr float kRetagDelay = 0.1f;  // seconds after the throw
  static constexpr const char* kBallTag = "Beach_Ball";

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> BeachBallInHand;
  engine::Ref<engine::GameObject> BeachBallToPlayWith;

  BeachBallGameHandler();
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void EnableBeachBallInHand();
  void DisableBeachBallInHand();
  void AssignTag();
};

}  // namespace game
