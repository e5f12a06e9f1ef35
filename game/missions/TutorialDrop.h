// The tutorial's water-drop pointer: its three images step through a fixed cycle of opacities
// every `timeToWait` seconds while the pointer is shown. On the pointer object of the HUD.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace game {

class TutorialDrop : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Image>> dropImages;  // at least three
  float timeToWait = 0.25f;                            // seconds of game time per step

  void OnEnable() override;
  void OnDisable() override;

  // The opacity after `alpha` in the cycle 1 -> 0.5 -> 0 -> 0.4 -> 1, read to two decimals;
  // any other opacity stays as it is.
  static float NextOpacity(float alpha);

 private:
  engine::Coroutine Cycle();
};

}  // namespace game
