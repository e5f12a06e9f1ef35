/*
 * Each Start compares a memory figure with its limit and returns when the figure reaches it, so
 * exactly 1500 MB or 1400 MB still counts as enough.
 */
#include "game/fx/LowMemorySwitches.h"

#include "engine/services/device.h"
#include "game/core/Variables.h"

namespace game {

void DeviceBasedOptimzation::Start() {
  if (Variables::currentDeviceMemorySize >= kLowEndMB) return;
  for (auto& go : ObjectsToDisableOnLowEndDevices)
    if (go) go->SetActive(false);
}

void QualitySettingsDevice::Start() {
  allLights.clear();
  // Collected before the memory test, so the list is filled on every device.
  for (engine::Light* light : engine::Light::All()) allLights.emplace_back(light);
  if (engine::Device::SystemMemorySizeMB() >= kNoShadowsBelowMB) return;
  for (auto& light : allLights)
    if (light) light->shadows = false;
}

}  // namespace game
