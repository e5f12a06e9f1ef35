// Profile loader: reads the saved profile into UserPrefs when its object is created.
#pragma once

#include "engine/core/engine.h"

namespace game {

class SceneSwitch_Fernhollow : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace game
