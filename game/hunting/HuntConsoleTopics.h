// The scenario console's view of the hunt: `print hud` (the hub's health and stamina, its labels,
// the notification and the tutorial bubble, run flags, charges, the HUD buttons that can be
// pressed) and `print scoreboard` (the kill race's racers; empty outside the race). Registered
// once at start-up by content.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json PrintHud();
nlohmann::json PrintScoreboard();
void RegisterHuntConsoleTopics();

}  // namespace game
