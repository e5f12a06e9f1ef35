/*
 * Maps each animation to the animator bools to raise and to drop. Ids in neither list keep their
 * value, so the lists decide what survives a switch.
 */
#include "game/player/PlayerAnimation.h"

namespace game {

void PlayerAnimation::Set(std::initializer_list<int> on, std::initializer_list<int> off) {
  engine::Animator* a = animator_.get();
  if (!a) return;
  for (int id : on) a->SetBool(id, true);
  for (int id : off) a->SetBool(id, false);
}

void PlayerAnimation::WalkAnimation() { Set({kWalk}, {kRun, kGetHit, kBiteHigh, kBiteLow, kDeath, kSwim}); }
void PlayerAnimation::RunAnimation() { Set({kRun}, {kWalk, kGetHit, kBiteHigh, kBiteLow, kDeath, kSwim}); }
void PlayerAnimation::SwimAnimation() { Set({kSwim}, {kDeath}); }
void PlayerAnimation::SwimIdleAnimation() { Set({kIdleSwim}, {kWalk, kRun, kSwim}); }
// Raises nothing: idle is asked for by dropping the three locomotion bools. kIdleSwim is left
// alone, as the Idle state script reads it to choose its blend.
void PlayerAnimation::IdleAnimation() { Set({}, {kWalk, kRun, kSwim}); }
void PlayerAnimation::BiteLowAnimation() { Set({kBiteLow}, {}); }

}  // namespace game
