// On the small "loading the video" panel shown while an ad is asked for: whenever the panel is
// shown it removes itself 0.3 s later. Real seconds: over the HUD the store that shows it holds
// the game nearly still, and the strip would stay there.
#pragma once

#include "engine/core/engine.h"

namespace game {

class DestroyAdsLoadPannel : public engine::Behaviour {
 public:
  static constexpr float kLifetime = 0.3f;  // real seconds
  void OnEnable() override { StartCoroutine(RemoveLater()); }

 private:
  engine::Coroutine RemoveLater() {
    co_await engine::WaitForSecondsRealtime(kLifetime);
    engine::Destroy(&gameObject());
  }
};

}  // namespace game
