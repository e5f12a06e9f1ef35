/*
 * Slides an object from the position captured in Begin to `target`, assigning `target` itself at
 * the end to avoid rounding error.
 */
#include "engine/tween/move_tween.h"

#include "engine/core/transform.h"

namespace engine {

void MoveTween::Begin() { from_ = local ? transform().localPosition() : transform().position(); }

void MoveTween::Apply(float t) {
  Vector3 p = t >= 1.0f ? target : from_ + (target - from_) * ApplyEase(ease, t);
  if (local) transform().setLocalPosition(p);
  else transform().setPosition(p);
}

}  // namespace engine
