// Spins its object about its own forward axis at 60 degrees a second, the direction picked at
// random when it wakes.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace game {

class RotateEffect : public engine::Component {
 public:
  std::int32_t rotationFactor = 60;  // degrees per second, +60 or -60

  void Awake() override;
  void Update() override;
};

}  // namespace game
