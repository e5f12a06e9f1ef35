/*
 * Hands a single scale shake to the tween library on start.
 */
#include "game/player/PunchAnimation.h"

#include "engine/tween/tween.h"

namespace game {

void PunchAnimation::Start() { engine::Tween::ShakeScale(gameObject(), kShake, kSeconds); }

}  // namespace game
