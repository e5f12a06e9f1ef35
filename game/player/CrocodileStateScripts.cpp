/*
 * Resets animator bools as states are entered, so that requests already met or competing with the
 * new state do not linger. The walk, run and swim states leave their own parameter set, while the
 * hit state clears its own. The scripts keep no data: they act on the animator passed in, and the
 * bite script also reaches the Player1 above it.
 */
#include "game/player/CrocodileStateScripts.h"

#include <initializer_list>
#include <string_view>

#include "engine/animation/animator.h"
#include "game/player/Player1.h"

namespace game {

namespace {

void ClearBools(engine::Animator& a, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) a.SetBool(n, false);
}

}  // namespace

void Walk::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
  ClearBools(a, {"Run", "Swim", "GetHit", "BiteLow", "BiteHigh"});
}

void setRunTrue::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
  ClearBools(a, {"BiteLow", "BiteHigh", "Walk", "Swim", "GetHit"});
}

void Idle::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
  ClearBools(a, {"GetHit", "BiteLow", "BiteHigh"});
  // IdleSwim is not cleared above because it picks the blend on entry: 1 when set, 0 otherwise.
  a.SetFloat("Blend", a.GetBool("IdleSwim") ? 1.0f : 0.0f);
}

void IdleSwim::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
  ClearBools(a, {"Run", "Walk", "Swim", "GetHit", "BiteLow", "BiteHigh"});
}

void Swim::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
  ClearBools(a, {"Run", "Walk", "IdleSwim", "GetHit", "BiteLow", "BiteHigh"});
  // The weight goes back to 0 in OnStateExit, so the overlay does not outlast the swim.
  a.SetLayerWeight(kOverlayLayer, kOverlayWeight);
}

void Swim::OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
  a.SetLayerWeight(kOverlayLayer, 0.0f);
}

void GetHit::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) { ClearBools(a, {"GetHit"}); }

void BiteFalse::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) { ClearBools(a, {"Bite"}); }

void BiteLow::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) {
  // WalkActive, RunActive and SwimActive return early while their own flag is set, so a flag left
  // up would block that animation after the bite. Animators without a Player1 above them are
  // skipped.
  if (Player1* p = a.GetComponentInParent<Player1>()) {
    p->isWalking = false;
    p->isRunning = false;
    p->isSwimming = false;
  }
}

void RegisterCrocodileStateScripts() {
  engine::StateScripts::Register<Walk>("Walk");
  engine::StateScripts::Register<setRunTrue>("setRunTrue");
  engine::StateScripts::Register<Idle>("Idle");
  engine::StateScripts::Register<IdleSwim>("IdleSwim");
  engine::StateScripts::Register<Swim>("Swim");
  engine::StateScripts::Register<GetHit>("GetHit");
  engine::StateScripts::Register<BiteFalse>("BiteFalse");
  engine::StateScripts::Register<BiteLow>("BiteLow");
}

}  // namespace game
