// A hint button that pulses (a punch of its scale) every five seconds from its first frame for
// as long as it exists, shown or hidden; HidePanel/ShowPanel switch it through its canvas group.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"

namespace game {

class HintBtnScript : public engine::Behaviour {
 public:
  static constexpr float kPulseEvery = 5.0f;  // seconds of game time
  static constexpr float kPulseSeconds = 2.0f;
  static inline const engine::Vector3 kPulseAmount{1.3f, 1.3f, 1.3f};

  engine::Ref<engine::CanvasGroup> btnCG;

  void Awake() override;
  void Start() override;

  void HidePanel();
  void ShowPanel();

 private:
  void Pulse();
};

}  // namespace game
