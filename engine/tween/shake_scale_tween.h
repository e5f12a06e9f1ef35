// ShakeScaleTween: jitters its object's local scale by up to `amount` on each axis, every
// frame, fading out over the duration; at the end (or when killed) the scale is back to what
// it was when the shake started. The jitter is seeded per tween, so runs repeat exactly.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/tween/tweener.h"

namespace engine {

class ShakeScaleTween final : public Tweener {
 public:
  Vector3 amount{0.0f};  // largest offset per axis, at the start

 protected:
  void Begin() override;
  void Apply(float t) override;
  void Stopped() override;

 private:
  float NextSigned();  // -1..1
  Vector3 base_{1.0f};
  uint64_t seed_ = 0;
};

}  // namespace engine
