// Boats that break: the broken-wood prefab "Props/wood_animation_for_boat_ 1" a rammed boat
// leaves behind, and what a boat prop needs to break (a trigger around its hull and the
// breaking component). The level's boat builder calls MakeBreakable on each boat.
#pragma once

#include "engine/core/engine.h"

namespace content {

void RegisterBrokenBoat();
// `hullSize` and `hullCenter` as the boat's solid hull collider has them (local, metres).
void MakeBreakable(engine::GameObject* boat, engine::Vector3 hullSize, engine::Vector3 hullCenter);

}  // namespace content
