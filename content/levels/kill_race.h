// The kill race's scene values in the level: the rivals under "CompetitorHead", their start
// objects "L 1".."L 24" and the scoreboard on the manager; the HUD's board binds itself later.
#pragma once

#include "content/levels/level_data.h"
#include "content/levels/terrain.h"
#include "engine/core/engine.h"

namespace content::level {

void AddKillRace(engine::GameObject& manager, const CoastData& coast, const Terrain& terrain);

}  // namespace content::level
