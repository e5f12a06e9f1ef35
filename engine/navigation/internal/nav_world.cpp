#include "engine/navigation/internal/nav_world.h"

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::nav {
namespace {

std::unique_ptr<NavWorld>& Slot() {
  static std::unique_ptr<NavWorld> world;
  return world;
}

std::array<float, NavArea::Count>& Costs() {
  static std::array<float, NavArea::Count> costs = [] {
    std::array<float, NavArea::Count> c{};
    // With every area at 1 a path's cost is simply its length.
    c.fill(1.0f);
    return c;
  }();
  return costs;
}

// Keeps the closest point over every polygon the box touches (Detour's own nearest-polygon
// search ranks polygons under the point by height above them, not by distance). A polygon
// whose footprint lies farther across than the best so far cannot win and is not measured:
// the closest point on a polygon lies within its vertices' extent across, so the flat
// distance to that extent never exceeds the true distance (a little slack covers rounding).
class NearestPointQuery final : public dtPolyQuery {
 public:
  NearestPointQuery(const dtNavMeshQuery& q, const float* center) : q_(q), center_(center) {}
  void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      if (best && FlatDistanceSqr(tile, *polys[i]) > bestD2 * (1.0f + 1e-4f) + 1e-6f) continue;
      float pt[3];
      if (dtStatusFailed(q_.closestPointOnPoly(refs[i], center_, pt, nullptr))) continue;
      const float d2 = dtVdistSqr(center_, pt);
      if (d2 < bestD2) {
        bestD2 = d2;
        best = refs[i];
        dtVcopy(bestPoint, pt);
      }
    }
  }
  dtPolyRef best = 0;
  float bestD2 = INFINITY;
  float bestPoint[3] = {0, 0, 0};

 private:
  float FlatDistanceSqr(const dtMeshTile* tile, const dtPoly& poly) const {
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int j = 0; j < poly.vertCount; ++j) {
      const float* v = &tile->verts[static_cast<size_t>(poly.verts[j]) * 3];
      lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
    }
    const float dx = std::max({0.0f, lo[0] - center_[0], center_[0] - hi[0]});
    const float dz = std::max({0.0f, lo[1] - center_[2], center_[2] - hi[1]});
    return dx * dx + dz * dz;
  }

  const dtNavMeshQuery& q_;
  const float* center_;
};

}  // namespace

const float* AreaCosts() { return Costs().data(); }

// Changes the table only; `area` must be from 0 to NavArea::Count - 1.
void SetAreaCostValue(int area, float cost) { Costs()[static_cast<size_t>(area)] = cost; }

void ApplyAreaCosts(dtQueryFilter& filter) {
  for (int a = 0; a < NavArea::Count; ++a) filter.setAreaCost(a, Costs()[static_cast<size_t>(a)]);
}

dtQueryFilter MakeFilter(int areaMask) {
  dtQueryFilter f;
  // Polygon flags are 16 bits wide: mask -1 becomes 0xffff and admits any polygon with at least
  // one flag set.
  f.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
  f.setExcludeFlags(0);
  ApplyAreaCosts(f);
  return f;
}

NavWorld::NavWorld() = default;

NavWorld::~NavWorld() {
  dtFreeNavMeshQuery(query_);
  dtFreeTileCache(cache_);
  dtFreeNavMesh(mesh_);
}

NavWorld* NavWorld::current() { return Slot().get(); }

// Destroys the previous world, so pointers got from current() and polygon refs into the old mesh
// end here.
void NavWorld::Install(std::unique_ptr<NavWorld> world) { Slot() = std::move(world); }

NavMeshInfo NavWorld::info() const {
  NavMeshInfo i;
  i.built = true;
  i.boundsMin = settings_.boundsMin;
  i.boundsMax = settings_.boundsMax;
  i.tiles = tileCount_;
  i.polygons = polyCount_;
  i.cellSize = settings_.cellSize;
  i.cellHeight = settings_.cellHeight;
  i.agentRadius = settings_.agentRadius;
  i.agentHeight = settings_.agentHeight;
  i.buildMilliseconds = buildMs_;
  return i;
}

void NavWorld::UpdateObstacles() {
  // The cache rebuilds one tile per call; finish the whole batch so a path planned this
  // frame already sees the change.
  for (int guard = 0; guard < 4096; ++guard) {
    // The loop is bounded, so a batch needing more than 4096 steps is left for the next call to
    // continue.
    bool upToDate = false;
    cache_->update(0.0f, mesh_, &upToDate);
    if (upToDate) break;
  }
}

bool NavWorld::Locate(const float* p, const dtQueryFilter& filter, dtPolyRef* ref, float* nearest) const {
  *ref = 0;
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
  query_->findNearestPoly(p, placementExtents_, &filter, ref, nearest);
  // Detour reports success even when the box holds no polygon, so the ref decides, not the status.
  return *ref != 0;
}

bool NavWorld::Nearest(const float* p, float maxDistance, const dtQueryFilter& filter, dtPolyRef* ref,
                       float* nearest) const {
  *ref = 0;
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
  // Written as a negation so that NaN is refused too; zero is allowed.
  if (!(maxDistance >= 0.0f)) return false;
  // Clip the search box to the mesh so a huge radius does not walk millions of empty tiles.
  float lo[3], hi[3], center[3], half[3];
  for (int k = 0; k < 3; ++k) {
    const float pad = settings_.cellSize;
    // For p 8, distance 5, bounds -10 to 10 and cell size 0.25, the axis runs from 3 to 10.25:
    // centre 6.625, half size 3.625.
    lo[k] = std::max(p[k] - maxDistance, (&settings_.boundsMin.x)[k] - pad);
    hi[k] = std::min(p[k] + maxDistance, (&settings_.boundsMax.x)[k] + pad);
    // The search range misses the padded bounds on this axis, so no polygon can be near enough.
    if (lo[k] > hi[k]) return false;
    center[k] = 0.5f * (lo[k] + hi[k]);
    half[k] = 0.5f * (hi[k] - lo[k]);
  }
  // Distances are measured from p itself, not from the centre of the clipped box.
  NearestPointQuery q(*query_, p);
  query_->queryPolygons(center, half, &filter, &q);
  // The box reaches beyond the sphere at its corners: with maxDistance 1 a point there can be
  // about 1.73 away, so the distance is tested again.
  if (!q.best || q.bestD2 > maxDistance * maxDistance) return false;
  *ref = q.best;
  dtVcopy(nearest, q.bestPoint);
  return true;
}

int NavWorld::AreaOf(dtPolyRef ref) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  // Areas are never negative, so -1 can only mean a ref that no longer resolves.
  if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) return -1;
  return poly->getArea();
}

Vector3 NavWorld::NormalOf(dtPolyRef ref) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) return math::kUp;
  // Newell's method: robust for the slightly non-planar polygons a slope produces.
  Vector3 n{0.0f};
  for (int i = 0; i < poly->vertCount; ++i) {
    const Vector3 a = V(&tile->verts[static_cast<size_t>(poly->verts[i]) * 3]);
    const Vector3 b = V(&tile->verts[static_cast<size_t>(poly->verts[(i + 1) % poly->vertCount]) * 3]);
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  // The sign follows the vertex winding; flipping makes the normal point upwards either way.
  if (n.y < 0) n = -n;
  const float len = glm::length(n);
  // A polygon with almost no area has no usable direction and would divide by nearly zero.
  return len > 1e-6f ? n / len : math::kUp;
}

}  // namespace engine::nav
