// Two start-up switches that lighten the load on devices with little memory.
// DeviceBasedOptimzation hides its listed objects when the memory recorded at start-up is
// below 1500 MB; QualitySettingsDevice turns every light's shadows off when the device's own
// memory, read directly, is below 1400 MB.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/render/light.h"

namespace game {

class DeviceBasedOptimzation : public engine::Component {
 public:
  static constexpr int kLowEndMB = 1500;
  std::vector<engine::Ref<engine::GameObject>> ObjectsToDisableOnLowEndDevices;

  void Start() override;
};

class QualitySettingsDevice : public engine::Component {
 public:
  static constexpr int kNoShadowsBelowMB = 1400;
  std::vector<engine::Ref<engine::Light>> allLights;

  void Start() override;
};

}  // namespace game
