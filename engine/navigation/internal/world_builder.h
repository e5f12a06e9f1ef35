// WorldBuilder: turns NavMeshBuildInput into a NavWorld. The level is voxelised tile by tile
// (Recast), each tile's walkable layers are stored in a tile cache, and the Detour mesh is
// built from those layers so obstacles can later re-carve single tiles. Called at scene
// load; the voxelising is spread over up to 8 threads, which are gone when it returns.
#pragma once

#include <memory>
#include <string>

#include "engine/navigation/internal/nav_world.h"

namespace engine::nav {

class WorldBuilder {
 public:
  // Null with *error set when the input is unusable or a Detour structure cannot be made.
  static std::unique_ptr<NavWorld> Build(const NavMeshBuildInput& input, std::string* error);
  static void ClearLayerCache();
};

}  // namespace engine::nav
