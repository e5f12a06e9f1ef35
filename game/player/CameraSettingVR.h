// Preset views for tuning: View(i) puts the follow target ("EmptyBody") at one of four local
// poses, or back where it was (4). Hidden unless `SettingControls`.
#pragma once

#include "engine/core/engine.h"

namespace game {

class CameraSettingVR : public engine::Component {
 public:
  bool SettingControls = false;           // scene value
  engine::Ref<engine::Transform> target;  // default: the main camera's follow target
  engine::Vector3 savedLocalPosition{0.0f};
  engine::Vector3 savedLocalEulerAngles{0.0f};

  void Start() override;
  void View(int i);
};

}  // namespace game
