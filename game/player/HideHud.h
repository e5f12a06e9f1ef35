// A hook for a button or an animation event: hides the HUD (the object tagged "Hud").
#pragma once

#include "engine/core/engine.h"

namespace game {

class HideHud : public engine::Component {
 public:
  void Awake() override;
  void hidehud();
};

}  // namespace game
