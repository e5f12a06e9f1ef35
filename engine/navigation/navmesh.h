// NavMesh: the navigation mesh of the loaded scene and the queries on it. A scene builds it
// once from its walkable geometry (Build); it lives until the next Build, Clear or scene
// unload. Agents (navmesh_agent.h) walk on it and obstacles (navmesh_obstacle.h) carve it.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/navigation/nav_area.h"

namespace engine {

// A failed query returns false and leaves the hit with hit = false, position and distance
// at +infinity, normal zero and mask 0, so a caller that ignores the result gets a point no
// agent accepts (SetDestination refuses non-finite points) rather than a plausible wrong one.
struct NavMeshHit {
  bool hit = false;
  Vector3 position{std::numeric_limits<float>::infinity()};
  float distance = std::numeric_limits<float>::infinity();  // metres from the query point
  Vector3 normal{0.0f};  // surface normal (SamplePosition) or away from the edge (FindClosestEdge)
  int mask = 0;          // area bit of the polygon found: 1 << area
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  std::vector<Vector3> corners;  // start, turning points, end
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

// Geometry and agent size for a build. Triangles may be wound either way.
struct NavMeshBuildInput {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  std::vector<int> areas;      // one NavArea id per triangle (0..15)

  float agentRadius = 0.5f;  // metres; walls and obstacles are kept this far from agent centres
  float agentHeight = 2.0f;  // metres; headroom an agent needs
  float agentClimb = 0.4f;   // metres; highest step walked up or down
  float agentSlope = 45.0f;  // degrees; steepest walkable slope

  // Voxel grid. 0 picks the defaults: cell size = agentRadius / 2 (at most 0.3 m, at least
  // 0.1 m), cell height = half the cell size (at most 0.1 m), 48-cell tiles. Mesh heights
  // are within half a cell height of the geometry; levels a whole number of cell heights
  // above the lowest vertex (flat ground, the sea) come out exact.
  float cellSize = 0.0f;    // metres
  float cellHeight = 0.0f;  // metres
  int tileSize = 0;         // cells per tile side [16..200]
  int maxObstacles = 512;   // obstacles enabled at the same time
};

struct NavMeshInfo {
  bool built = false;
  Vector3 boundsMin{0.0f}, boundsMax{0.0f};
  int tiles = 0;  // tile layers holding polygons
  int polygons = 0;
  float cellSize = 0.0f, cellHeight = 0.0f;
  float agentRadius = 0.0f, agentHeight = 0.0f;
  double buildMilliseconds = 0.0;
};

class NavMesh {
 public:
  static constexpr int AllAreas = NavAreaMask::All;

  // Replaces the current mesh. Bad input (indices out of range, area count not matching the
  // triangles, non-finite vertices, non-positive agent size) logs an error, leaves no mesh
  // and returns false. Agents re-place themselves and re-plan on the new mesh. The voxelised
  // layers of the last few inputs are kept, so building an identical input again (a level
  // restarted) skips the voxelising and gives the same mesh.
  static bool Build(const NavMeshBuildInput& input);
  static void ClearBuildCache();  // the next builds voxelise afresh (benchmarks)
  static void Clear();
  static bool exists();
  static NavMeshInfo info();

  // The mesh point nearest to `point` within `maxDistance` metres on the areas of `areaMask`.
  static bool SamplePosition(const Vector3& point, NavMeshHit* hit, float maxDistance, int areaMask);
  // The boundary edge nearest to `point` (first placed on the mesh within the agent search
  // box), counting borders to areas outside `areaMask` as edges.
  static bool FindClosestEdge(const Vector3& point, NavMeshHit* hit, int areaMask);
  // A path from source to target (target within kDestinationSearchRadius of the mesh).
  // True for complete and partial paths.
  static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath* path);

  // Traversal cost per metre of each area (default 1; at least 1).
  static void SetAreaCost(int area, float cost);
  static float GetAreaCost(int area);

  // How far from the mesh an agent's destination (or a path target) may lie: metres.
  static constexpr float kDestinationSearchRadius = 5.0f;
};

}  // namespace engine
