// Turns its object every frame by RotationAmount degrees a second about its own axes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class RotateBehaviour : public engine::Component {
 public:
  engine::Vector3 RotationAmount{0.0f};  // degrees per second about x, y, z

  void Update() override;
};

}  // namespace game
