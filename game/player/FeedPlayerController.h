// The hunger warning: a full-screen overlay whose opacity pulses between 0.2 and 0.8 while the
// hub says the crocodile is starving (`startFade`), and stays clear otherwise. On the overlay
// the hub creates from "uGUIMenus/FeedPlayer"; the opacity is its canvas group's alpha (or,
// without a group, its image's alpha).
#pragma once

#include "engine/core/engine.h"

namespace game {

class FeedPlayerController : public engine::Component {
 public:
  static constexpr float kTop = 0.8f, kBottom = 0.2f;

  bool startFade = false;
  float fadeFactor = 0.8f;  // opacity per second

  void Update() override;
  float opacity() const;

 private:
  void SetOpacity(float a);
  bool rising_ = true;
};

}  // namespace game
