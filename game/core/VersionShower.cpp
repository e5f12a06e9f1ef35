/*
 * Start puts text such as "[ Version 1.2 ]" into the label, or does nothing without one.
 */
#include "game/core/VersionShower.h"

#include "engine/services/device.h"
#include "engine/ui/graphic.h"

namespace game {

void VersionShower::Start() {
  auto* label = GetComponent<engine::Text>();
  if (!label) return;
  currentVersion = engine::Device::ApplicationVersion();
  label->text = "[ Version " + currentVersion + " ]";
}

}  // namespace game
