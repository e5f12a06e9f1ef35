// Bubbles for the camera below the sea: on the camera rig, it plays the bubble effect (its first
// child) while the rig is lower than `underwaterLevel` and stops it above. When it starts it
// gives the main camera the sea's background colour.
#pragma once

#include "engine/core/engine.h"

namespace game {

class UnderWater : public engine::Component {
 public:
  int underwaterLevel = 0;  // metres; scene value
  engine::Ref<engine::GameObject> bubbles;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
