// NavWorld: the built mesh behind the NavMesh facade: the Detour mesh, the tile cache that
// re-carves tiles when obstacles change, a query object for one-off queries, and the agent
// size the mesh was built for. Exactly one is current (or none); NavMesh::Build installs it.
// Private to the navigation module and the benchmarks (it exposes Detour types).
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <memory>

#include "engine/core/math.h"
#include "engine/navigation/internal/tile_cache_support.h"
#include "engine/navigation/navmesh.h"

namespace engine::nav {

inline const float* F(const Vector3& v) { return &v.x; }
inline float* F(Vector3& v) { return &v.x; }
inline Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }

struct WorldSettings {
  float agentRadius = 0, agentHeight = 0, agentClimb = 0;
  float cellSize = 0, cellHeight = 0;
  Vector3 boundsMin{0.0f}, boundsMax{0.0f};
};

// The filter for an area mask, carrying the current area costs.
dtQueryFilter MakeFilter(int areaMask);
void ApplyAreaCosts(dtQueryFilter& filter);
const float* AreaCosts();  // NavArea::Count entries
void SetAreaCostValue(int area, float cost);

class NavWorld {
 public:
  NavWorld();
  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  static NavWorld* current();
  static void Install(std::unique_ptr<NavWorld> world);  // null: no mesh

  dtNavMesh* mesh() const { return mesh_; }
  dtTileCache* cache() const { return cache_; }
  dtNavMeshQuery* query() const { return query_; }
  const WorldSettings& settings() const { return settings_; }
  NavMeshInfo info() const;

  // Applies pending obstacle changes, rebuilding every touched tile.
  void UpdateObstacles();

  // The polygon an agent standing at p is on: nearest within the placement box
  // (two agent radii across, one agent height up and down).
  bool Locate(const float* p, const dtQueryFilter& filter, dtPolyRef* ref, float* nearest) const;
  const float* placementExtents() const { return placementExtents_; }
  // The exact nearest mesh point within a sphere of maxDistance.
  bool Nearest(const float* p, float maxDistance, const dtQueryFilter& filter, dtPolyRef* ref, float* nearest) const;
  int AreaOf(dtPolyRef ref) const;
  Vector3 NormalOf(dtPolyRef ref) const;

 private:
  friend class WorldBuilder;

  dtNavMesh* mesh_ = nullptr;
  dtTileCache* cache_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  RawLayerCompressor compressor_;
  ScratchAllocator allocator_{1 << 20};
  AreaFlagsProcess process_;
  WorldSettings settings_;
  float placementExtents_[3] = {1, 2, 1};
  int tileCount_ = 0, polyCount_ = 0;
  double buildMs_ = 0;
};

}  // namespace engine::nav
