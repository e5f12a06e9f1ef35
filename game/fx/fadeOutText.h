// Holds a renderer's colour at its value when the object woke: every frame it writes that
// colour back, whatever else changed it. The fade flags and limits are kept for the scene but
// do not act.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace game {

class fadeOutText : public engine::Component {
 public:
  engine::Color color = engine::Color::White();
  float fadeSpeed = 0.01f;
  bool fadeIn = false, fadeOut = false;
  float minAlpha = 0.0f, maxAlpha = 1.0f;

  void Awake() override;
  void Update() override;
};

}  // namespace game
