/*
 * Sets the minimap's tag list once at start: animals on ANIMAL_KILLING levels, enemies on every
 * other type, Other_Target included.
 */
#include "game/hunting/HudMinimap.h"

#include "engine/ui/minimap.h"
#include "game/core/Constants.h"

namespace game {

std::vector<std::string> HudMinimap::ShownTags() {
  const bool animals = Constants::currentLevelType == Constants::LevelType::ANIMAL_KILLING;
  return {"Player", "competitor", kPickupTag, animals ? "Animal" : "Enemy"};
}

void HudMinimap::Start() {
  if (auto* map = GetComponent<engine::Minimap>()) map->tags = ShownTags();
}

}  // namespace game
