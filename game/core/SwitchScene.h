// Start-scene component that moves on to the main-menu scene as soon as the scene starts.
#pragma once

#include "engine/core/engine.h"

namespace game {

class SwitchScene : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
