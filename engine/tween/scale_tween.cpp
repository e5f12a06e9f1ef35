/*
 * Eases local scale from the value captured in Begin to exactly `target`.
 */
#include "engine/tween/scale_tween.h"

#include "engine/core/transform.h"

namespace engine {

void ScaleTween::Begin() { from_ = transform().localScale(); }

void ScaleTween::Apply(float t) {
  transform().setLocalScale(t >= 1.0f ? target : from_ + (target - from_) * ApplyEase(ease, t));
}

}  // namespace engine
