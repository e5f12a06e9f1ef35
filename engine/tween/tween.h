// Tween: the short way to start a tween on an object. Each call adds one tween component to
// the object and returns it, so the caller can set a delay, real time or a completion call.
// A new move replaces an unfinished move on the same object (it stops where it is); a new
// scale tween replaces a scale tween; a new punch or shake replaces a running punch or shake
// (which first puts the scale back), so repeated punches never drift the scale.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/move_tween.h"
#include "engine/tween/punch_scale_tween.h"
#include "engine/tween/scale_tween.h"
#include "engine/tween/shake_scale_tween.h"
#include "engine/tween/tweener.h"

namespace engine {

class Tween {
 public:
  static MoveTween* MoveTo(GameObject& go, const Vector3& worldTarget, float seconds, Ease ease = Ease::Linear);
  static MoveTween* MoveToLocal(GameObject& go, const Vector3& localTarget, float seconds, Ease ease = Ease::Linear);
  static ScaleTween* ScaleTo(GameObject& go, const Vector3& target, float seconds, Ease ease = Ease::Linear);
  static PunchScaleTween* PunchScale(GameObject& go, const Vector3& amount, float seconds);
  static ShakeScaleTween* ShakeScale(GameObject& go, const Vector3& amount, float seconds);

  static int Stop(GameObject& go);         // kills every tween on the object; how many
  static int Count(const GameObject& go);  // tweens on the object still waiting or running
};

}  // namespace engine
