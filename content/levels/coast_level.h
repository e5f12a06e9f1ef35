// The coastal level of the play scene, built from the level data: the scenery (ground, sea,
// shore edge, land volumes, props, light and cameras), the navigation mesh, and the level's
// scene values (routes, start points, NPC groups, the manager object and its components).
#pragma once

#include "content/levels/level_data.h"
#include "engine/core/engine.h"

namespace content::level {

inline constexpr int kPropsLayer = 8;  // huts, trees, boats, jetty posts: culled at short range
inline constexpr int kNPCLayer = 10;   // the bodies of humans and animals: culled a little further
void DefineLayers();

// The scenery: everything that is looked at, stood on or swum in.
void BuildScenery(const CoastData& coast);
// The main camera (tag "MainCamera") and the opening cut-scene rig (inactive).
engine::GameObject* BuildMainCamera(const CoastData& coast);
engine::GameObject* BuildCutSceneRig(const CoastData& coast);

// The walls around the map, and the guard on the manager that keeps things on it.
void BuildWorldEdges(const CoastData& coast);
void AddWorldGuard(engine::GameObject& manager, const CoastData& coast);

// The whole level, navigation mesh first.
void BuildCoastLevel();

}  // namespace content::level
