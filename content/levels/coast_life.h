// Builds the coast's fighters into their massacre groups and the beach life of every mode from
// the life data (content/levels/coast_life.json).
#pragma once

#include <map>
#include <string>

#include "content/levels/life_data.h"
#include "content/levels/terrain.h"
#include "engine/core/engine.h"

namespace content::level {

// The hostiles of each named group, placed as children of that group's root, with the way-points
// of their patrol routes (built as "PatrolRoutes/<name>/Point i").
void BuildHostiles(const LifeData& life, const Terrain& terrain, const std::map<std::string, engine::GameObject*>& groups);

// The beach of every mode: swimmers, jet skis with riders, ball games, bird flocks and buoys.
// Built after the level references, whose routes the swimmers read when they load.
void BuildBeachLife(const LifeData& life, const Terrain& terrain, float seaHeight);

}  // namespace content::level
