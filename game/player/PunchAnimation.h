// An impact shake: when its object starts, its scale shakes along y for a second.
#pragma once

#include "engine/core/engine.h"

namespace game {

class PunchAnimation : public engine::Component {
 public:
  static inline const engine::Vector3 kShake{0.0f, -5.0f, 0.0f};
  static constexpr float kSeconds = 1.0f;

  void Start() override;
};

}  // namespace game
