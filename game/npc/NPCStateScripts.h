// The state scripts of the NPC animators: each keeps animator parameters clean as its state is
// entered, `RandomGrab` starts the body-removal countdown when the eat animation begins and
// `BeachMoveScript` lets a beach-ball player wander once it leaves its game.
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

// The behaviour-tree attacker's strike: both of its triggers are spent when the strike starts.
class enemyAttack : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
};

// The beach-ball catch and throw plays once per catch.
class IdleBeachGameNPC : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
};

// Leaving the beach game's state sets the player wandering.
class BeachMoveScript : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
};

// Registers them all under their own names ("WalkForNPC", "RunForNPC", "Death", "RandomGrab",
// "enemyAttack", "IdleBeachGameNPC", "BeachMoveScript").
void RegisterNPCStateScripts();

}  // namespace game
