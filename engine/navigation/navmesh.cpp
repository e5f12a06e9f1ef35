/*
 * Swaps and queries the single installed navigation world. Build and Clear wrap each swap in
 * MeshChanging and MeshChanged, so the NavigationSystem is told on both sides of it. The spatial
 * queries fetch the current world, turn the area mask into a Detour filter, snap their input to a
 * polygon and work from there, failing when there is no mesh or no polygon. Area costs are set and
 * read without looking at the installed world.
 */
#include "engine/navigation/navmesh.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/navigation/internal/nav_world.h"
#include "engine/navigation/internal/world_builder.h"
#include "engine/navigation/navigation_system.h"

namespace engine {
namespace {

constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Resets the hit, if there is one, so no result of an earlier query survives a failure; returning
// false lets callers fail in one statement.
bool Miss(NavMeshHit* hit) {
  if (hit) *hit = NavMeshHit{};
  return false;
}

}  // namespace

bool NavMesh::Build(const NavMeshBuildInput& input) {
  std::string error;
  std::unique_ptr<nav::NavWorld> world = nav::WorldBuilder::Build(input, &error);
  if (!world)
    Log::Errorf("NavMesh build failed: {}", error);
  else
    Log::Infof("NavMesh built: {} tiles, {} polygons in {:.1f} ms", world->info().tiles, world->info().polygons,
               world->info().buildMilliseconds);
  // Taken before the move below, which leaves `world` null. A failed build goes through the same
  // swap with a null world, so the previous mesh goes too.
  const bool ok = world != nullptr;
  NavigationSystem::Get().MeshChanging();
  nav::NavWorld::Install(std::move(world));
  NavigationSystem::Get().MeshChanged();
  return ok;
}

void NavMesh::ClearBuildCache() { nav::WorldBuilder::ClearLayerCache(); }

void NavMesh::Clear() {
  if (!nav::NavWorld::current()) return;
  NavigationSystem::Get().MeshChanging();
  nav::NavWorld::Install(nullptr);
  NavigationSystem::Get().MeshChanged();
}

bool NavMesh::exists() { return nav::NavWorld::current() != nullptr; }

NavMeshInfo NavMesh::info() {
  const nav::NavWorld* w = nav::NavWorld::current();
  return w ? w->info() : NavMeshInfo{};
}

bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit* hit, float maxDistance, int areaMask) {
  const nav::NavWorld* w = nav::NavWorld::current();
  if (!w || !hit) return Miss(hit);
  const dtQueryFilter filter = nav::MakeFilter(areaMask);
  dtPolyRef ref = 0;
  Vector3 nearest{0.0f};
  if (!w->Nearest(nav::F(point), maxDistance, filter, &ref, nav::F(nearest))) return Miss(hit);
  hit->hit = true;
  hit->position = nearest;
  hit->distance = glm::distance(point, nearest);
  hit->normal = w->NormalOf(ref);
  // Area 3 gives 1 << 3 = 8, which can be tested directly against an area mask.
  hit->mask = 1 << w->AreaOf(ref);
  return true;
}

bool NavMesh::FindClosestEdge(const Vector3& point, NavMeshHit* hit, int areaMask) {
  const nav::NavWorld* w = nav::NavWorld::current();
  if (!w || !hit) return Miss(hit);
  const dtQueryFilter filter = nav::MakeFilter(areaMask);
  dtPolyRef ref = 0;
  Vector3 start{0.0f};
  if (!w->Locate(nav::F(point), filter, &ref, nav::F(start))) return Miss(hit);
  // The search stops growing once it has found a wall, so the level's diagonal costs nothing.
  const float reach = glm::length(w->settings().boundsMax - w->settings().boundsMin) + 1.0f;
  float dist = 0.0f;
  Vector3 pos{0.0f}, normal{0.0f};
  if (dtStatusFailed(
          w->query()->findDistanceToWall(ref, nav::F(start), reach, &filter, &dist, nav::F(pos), nav::F(normal))))
    return Miss(hit);
  hit->hit = true;
  hit->position = pos;
  // Measured from `start`, the point snapped to the mesh, not from the raw `point`. The mask below
  // likewise describes the polygon under `start`.
  hit->distance = dist;
  hit->normal = normal;
  hit->mask = 1 << w->AreaOf(ref);
  return true;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath* path) {
  if (!path) return false;
  // Reset first, so that each early return below leaves an empty, invalid path instead of the
  // caller's old corners.
  path->corners.clear();
  path->status = NavMeshPathStatus::PathInvalid;
  const nav::NavWorld* w = nav::NavWorld::current();
  if (!w || !Finite(source) || !Finite(target)) return false;
  const dtQueryFilter filter = nav::MakeFilter(areaMask);
  dtPolyRef startRef = 0, endRef = 0;
  Vector3 start{0.0f}, end{0.0f};
  if (!w->Locate(nav::F(source), filter, &startRef, nav::F(start))) return false;
  if (!w->Nearest(nav::F(target), kDestinationSearchRadius, filter, &endRef, nav::F(end))) return false;

  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int npolys = 0;
  const dtStatus st =
      w->query()->findPath(startRef, endRef, nav::F(start), nav::F(end), &filter, polys.data(), &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  // When the target cannot be reached, findPath still succeeds with a route to the polygon it
  // found closest to it, so a last polygon other than endRef marks a partial path.
  const bool partial = polys[static_cast<size_t>(npolys - 1)] != endRef;
  // Pulls the end onto the last polygon reached, so the final corner is a point the path really
  // gets to.
  if (partial)
    w->query()->closestPointOnPoly(polys[static_cast<size_t>(npolys - 1)], nav::F(end), nav::F(end), nullptr);

  std::vector<float> verts(static_cast<size_t>(kMaxCorners) * 3);
  int ncorners = 0;
  if (dtStatusFailed(w->query()->findStraightPath(nav::F(start), nav::F(end), polys.data(), npolys, verts.data(),
                                                  nullptr, nullptr, &ncorners, kMaxCorners)))
    return false;
  // Corners are packed as three floats each: corner 2 starts at verts[6].
  for (int i = 0; i < ncorners; ++i) path->corners.push_back(nav::V(&verts[static_cast<size_t>(i) * 3]));
  path->status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

void NavMesh::SetAreaCost(int area, float cost) {
  if (area < 0 || area >= NavArea::Count) {
    Log::Warningf("NavMesh::SetAreaCost: area {} out of range", area);
    return;
  }
  // Detour's search estimates the remaining cost from straight-line distance, so a cost below 1
  // could make it miss the cheapest route. 0.5 is stored as 1, and so is NaN, because the
  // comparison inside std::max fails.
  nav::SetAreaCostValue(area, std::max(1.0f, cost));
  NavigationSystem::Get().AreaCostsChanged();
}

float NavMesh::GetAreaCost(int area) {
  if (area < 0 || area >= NavArea::Count) return 1.0f;
  return nav::AreaCosts()[area];
}

}  // namespace engine
