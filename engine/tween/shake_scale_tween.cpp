/*
 * Offsets the scale captured in Begin by fresh random jitter on each step, fading linearly to
 * nothing.
 */
#include "engine/tween/shake_scale_tween.h"

#include "engine/core/transform.h"

namespace engine {

void ShakeScaleTween::Begin() {
  base_ = transform().localScale();
  // The instance ID gives each tween its own stream.
  seed_ = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(GetInstanceID());
}

float ShakeScaleTween::NextSigned() {
  // xorshift64*: our own stream, so shakes do not draw from the game's random numbers
  seed_ ^= seed_ >> 12;
  seed_ ^= seed_ << 25;
  seed_ ^= seed_ >> 27;
  uint64_t r = seed_ * 0x2545F4914F6CDD1Dull;
  // The top 24 bits fit a float exactly, giving -1 up to just below 1.
  return static_cast<float>(r >> 40) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

void ShakeScaleTween::Apply(float t) {
  if (t >= 1.0f) {
    transform().setLocalScale(base_);
    return;
  }
  float fade = 1.0f - t;
  // Braces evaluate left to right, which fixes the draw order as x, y, z.
  Vector3 jitter{NextSigned(), NextSigned(), NextSigned()};
  transform().setLocalScale(base_ + amount * jitter * fade);
}

void ShakeScaleTween::Stopped() { transform().setLocalScale(base_); }

}  // namespace engine
