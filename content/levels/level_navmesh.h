// The coast's navigation mesh: land (the ground above the sea and the jetty decks) and sea
// (the water surface) as two areas, with huts, trees and boats cut out. Built when the play
// scene loads, before any agent wakes.
#pragma once

#include "content/levels/level_data.h"
#include "engine/navigation/navmesh.h"

namespace content::level {

engine::NavMeshBuildInput CoastNavMeshInput(const CoastData& coast);
bool BuildCoastNavMesh(const CoastData& coast);

}  // namespace content::level
