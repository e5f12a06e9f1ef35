// The scenario console's view of a play level: `print player` (the crocodile's pose and, once
// it moves, its locomotion flags) and `print level` (the level being played, its start point,
// the NPC groups that are on and the cut-scene) and `print vitals` (health and ground
// clearance, which the demo samples every frame). Registered once at start-up by content.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json PrintPlayer();
nlohmann::json PrintLevel();
// The HUD's health and the player's ground clearance, as "hud" and "player" give them: what is
// sampled every frame, without building the rest of those topics.
nlohmann::json PrintVitals();
void RegisterLevelConsoleTopics();

}  // namespace game
