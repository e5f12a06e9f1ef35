// The state scripts of the NPC animators: each keeps one animator parameter clean as its state
// is entered, and `RandomGrab` starts the body-removal countdown when the eat animation begins.
// Registered by name before the NPC controllers are loaded.
#pragma once

#include "engine/animation/state_machine_behaviour.h"

namespace game {

class WalkForNPC : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
};

class RunForNPC : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
};

class Death : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
};

class RandomGrab : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
};

// Registers the four under their own names ("WalkForNPC", "RunForNPC", "Death", "RandomGrab").
void RegisterNPCStateScripts();

}  // namespace game
