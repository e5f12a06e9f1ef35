/*
 * Reacts to animator states being entered or left. Each hook receives the animator concerned and
 * works on it or on a component found through it, so the scripts hold no data of their own and a
 * missing component is simply skipped. RegisterNPCStateScripts ties each class to the name it is
 * looked up by.
 */
#include "game/npc/NPCStateScripts.h"

#include "engine/animation/animator.h"
#include "game/npc/NPCDestroyController.h"
#include "game/npc/WanderingAI.h"

namespace game {

void WalkForNPC::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  // Walk and Run clear each other's parameter on entry, so the two don't stay set together.
  animator.SetBool("Run", false);
}

void RunForNPC::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  animator.SetBool("Walk", false);
}

void Death::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  // A bool parameter stays set until it is cleared, so without this the request for the death
  // state would outlast its start.
  animator.SetBool("Death", false);
}

void RandomGrab::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  // NPCDestroyController::Update waits for this flag before it starts counting.
  if (auto* npc = animator.GetComponent<NPCDestroyController>()) npc->ParentNull = true;
}

void enemyAttack::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  // A trigger that no transition has consumed stays pending, so both are reset to keep an old
  // request from acting after this strike.
  animator.ResetTrigger("movement");
  animator.ResetTrigger("attack");
}

void IdleBeachGameNPC::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  animator.SetBool("CatchThrow", false);
}

void BeachMoveScript::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  if (auto* wandering = animator.GetComponent<WanderingAI>()) wandering->isMove = true;
}

void RegisterNPCStateScripts() {
  engine::StateScripts::Register<WalkForNPC>("WalkForNPC");
  engine::StateScripts::Register<RunForNPC>("RunForNPC");
  engine::StateScripts::Register<Death>("Death");
  engine::StateScripts::Register<RandomGrab>("RandomGrab");
  engine::StateScripts::Register<enemyAttack>("enemyAttack");
  engine::StateScripts::Register<IdleBeachGameNPC>("IdleBeachGameNPC");
  engine::StateScripts::Register<BeachMoveScript>("BeachMoveScript");
}

}  // namespace game
