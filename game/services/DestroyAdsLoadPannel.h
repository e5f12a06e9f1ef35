// On the small "loading the video" panel shown while an ad is asked for: whenever the panel is
// shown it removes itself 0.3 s (game time) later.
#pragma once

#include "engine/core/engine.h"

namespace game {

class DestroyAdsLoadPannel : public engine::Component {
 public:
  static constexpr float kLifetime = 0.3f;  // seconds of game time
  void OnEnable() override { engine::Destroy(&gameObject(), kLifetime); }
};

}  // namespace game
