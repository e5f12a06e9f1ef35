// The scenario console's view of a play level: `print player` (the crocodile's pose and, once
// it moves, its locomotion flags) and `print level` (the level being played, its start point,
// the NPC groups that are on and the cut-scene). Registered once at start-up by content.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json PrintPlayer();
nlohmann::json PrintLevel();
void RegisterLevelConsoleTopics();

}  // namespace game
