// The HUD's kill-race board and minimap. The board ("LeaderBoard", four rows with "Position",
// "Name" and "Kills") is handed to the scoreboard on the scene's "Manager", which shows it only
// in the kill race; the minimap shows in every mode, rivals in red.
#pragma once

#include "engine/core/engine.h"

namespace content::hud {

void AddRaceHud(engine::GameObject& hudRoot);

}  // namespace content::hud
