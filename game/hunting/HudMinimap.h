// On the HUD's minimap: on the level's first frame it picks what the disc shows — the
// crocodile, the rivals, the attack pickups and the NPCs of the level's prey kind.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace game {

class HudMinimap : public engine::Component {
 public:
  static constexpr const char* kPickupTag = "Pickup";

  void Start() override;

  // The tags shown on a level of the current type.
  static std::vector<std::string> ShownTags();
};

}  // namespace game
