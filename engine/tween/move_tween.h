// MoveTween: moves its object's position (world, or local to its parent) from where it is when
// the tween starts to `target`, along the tween's ease.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tweener.h"

namespace engine {

class MoveTween final : public Tweener {
 public:
  Vector3 target{0.0f};
  bool local = false;  // target is a local position

 protected:
  void Begin() override;
  void Apply(float t) override;

 private:
  Vector3 from_{0.0f};
};

}  // namespace engine
