// State scripts of the crocodile animators (the player's and the rivals'): entering a walk, run,
// idle, swim, hit or bite state clears the parameters that would pull the machine elsewhere;
// the swim state also fades in the swim overlay layer while it plays. Registered by name
// before the crocodile controllers load.
#pragma once

#include "engine/animation/state_machine_behaviour.h"

namespace game {

class Walk final : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override;
};

class setRunTrue final : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override;
};

class Idle final : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override;
};

class IdleSwim final : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override;
};

class Swim final : public engine::StateMachineBehaviour {
 public:
  static constexpr int kOverlayLayer = 1;
  static constexpr float kOverlayWeight = 0.35f;
  void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override;
  void OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo&, int) override;
};

class GetHit final : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override;
};

class BiteFalse final : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override;
};

// Entering the bite clears the player's locomotion flags, so the next contact picks again.
class BiteLow final : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override;
};

void RegisterCrocodileStateScripts();

}  // namespace game
