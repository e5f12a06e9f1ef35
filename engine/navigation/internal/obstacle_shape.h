// ObstacleShape: a NavMeshObstacle as the tile cache carves it: an upright box turned about
// the vertical (or a cylinder for a capsule) in world space, widened by the mesh's agent
// radius and stretched by its climb height so the floor it stands on is always cut.
#pragma once

#include <DetourTileCache.h>

#include "engine/navigation/internal/nav_world.h"
#include "engine/navigation/navmesh_obstacle.h"

namespace engine::nav {

struct ObstacleShape {
  bool box = true;
  Vector3 center{0.0f};   // box centre; cylinder base centre
  Vector3 extents{0.0f};  // box half extents; cylinder (radius, height, radius)
  float yaw = 0.0f;       // radians, box only; positive turns +Z towards +X
};

ObstacleShape ShapeOf(const NavMeshObstacle& o, const WorldSettings& w);
// Whether the carved shape still matches (within a few centimetres and a degree).
bool SameShape(const ObstacleShape& s, const detail::NavObstacleState& carved);
void RememberShape(const ObstacleShape& s, detail::NavObstacleState* carved);
dtStatus AddToCache(dtTileCache& cache, const ObstacleShape& s, dtObstacleRef* ref);

}  // namespace engine::nav
