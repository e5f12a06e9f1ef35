/*
 * Caches the animator and the tree in Awake, so that Start can pass the way-points on and the
 * reset message can reach the animator.
 */
#include "game/npc/AttackingAi.h"

#include "engine/core/log.h"

namespace game {

AttackingAi::AttackingAi() {
  RegisterMessage("ResetAnmator", [this](const engine::MessageArg& arg) { ResetAnmator(arg); });
}

void AttackingAi::Awake() {
  _anim = GetComponent<engine::Animator>();
  _tree = GetComponent<engine::BehaviourTree>();
}

void AttackingAi::Start() {
  if (engine::BehaviourTree* tree = _tree.get()) tree->blackboard().SetObjects("wayPoints", wayPoints);
}

void AttackingAi::ResetAnmator(const engine::MessageArg&) {
  engine::Log::Info("ResetAnmator Call : ");
  if (engine::Animator* a = _anim.get()) {
    // A trigger that no transition has used stays set, and could start a stale move or strike
    // later.
    a->ResetTrigger(Movement);
    a->ResetTrigger(Attack);
  }
}

}  // namespace game
