// The camera tuning panel: shows the follow camera's height and distance and lets two pairs of
// buttons change them (Distance(factor), Height(factor)). Hidden unless `SettingControls`.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace game {

class SmoothFollow;

class CameraSetting : public engine::Component {
 public:
  bool SettingControls = false;  // scene value
  engine::Ref<engine::Text> heightText, distanceText;
  engine::Ref<SmoothFollow> follow;  // the main camera's

  void Start() override;
  void Update() override;

  void Distance(float factor);
  void Height(float factor);
};

}  // namespace game
