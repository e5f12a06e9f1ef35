// PunchScaleTween: kicks its object's local scale out by `amount` and lets it spring back in
// a dying wobble; at the end the scale is exactly what it was when the punch started (also
// when the punch is killed early).
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tweener.h"

namespace engine {

class PunchScaleTween final : public Tweener {
 public:
  Vector3 amount{0.0f};  // added to the scale at the first peak
  int vibrato = 3;       // swings over the whole duration

  // The offset curve, as a fraction of `amount`: 0 at both ends, first peak near 0.84.
  static float Curve(float t, int vibrato);

 protected:
  void Begin() override;
  void Apply(float t) override;
  void Stopped() override;

 private:
  Vector3 base_{1.0f};
};

}  // namespace engine
