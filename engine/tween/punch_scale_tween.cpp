/*
 * Adds a fading sine wobble to the scale captured in Begin, computing each step from that base so
 * errors do not accumulate.
 */
#include "engine/tween/punch_scale_tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

float PunchScaleTween::Curve(float t, int vibrato) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  // With vibrato 3, t = 1/12 gives sine 1 and decay 0.84.
  float decay = (1.0f - t) * (1.0f - t);
  return std::sin(2.0f * math::kPi * static_cast<float>(std::max(1, vibrato)) * t) * decay;
}

void PunchScaleTween::Begin() { base_ = transform().localScale(); }

void PunchScaleTween::Apply(float t) { transform().setLocalScale(base_ + amount * Curve(t, vibrato)); }

void PunchScaleTween::Stopped() { transform().setLocalScale(base_); }

}  // namespace engine
