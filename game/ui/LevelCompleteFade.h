// A panel of the complete screen that fades in from faint to opaque over about one second of
// game time, then removes the object tagged "LevelComplete". Needs a canvas group on its object.
#pragma once

#include "engine/core/engine.h"

namespace game {

class LevelCompleteFade : public engine::Component {
 public:
  static constexpr float kStartAlpha = 0.078f;
  static constexpr float kGrowthRate = 2.5f;  // per second, relative to the current alpha

  void Start() override;
  void Update() override;

 private:
  bool done_ = false;
};

}  // namespace game
