// ScaleTween: changes its object's local scale from its value when the tween starts to
// `target`, along the tween's ease.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tweener.h"

namespace engine {

class ScaleTween final : public Tweener {
 public:
  Vector3 target{1.0f};

 protected:
  void Begin() override;
  void Apply(float t) override;

 private:
  Vector3 from_{1.0f};
};

}  // namespace engine
