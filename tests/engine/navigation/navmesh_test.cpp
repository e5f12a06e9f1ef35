// The mesh build and the queries on it: area masks, failed searches, edges and paths.
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/navigation/internal/nav_world.h"
#include "nav_fixture.h"

namespace navtest {
namespace {

namespace NavArea = engine::NavArea;
namespace NavAreaMask = engine::NavAreaMask;
using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;

// Land plateau at 1 m sloping down through the sea surface (y = 0) into the water; the
// shore line, where the slope meets the sea, is at x = 46.7.
Geometry Coast() {
  // The three pieces overlap on purpose. The slope drops 1.5 m over the 10 m from x = 40 to 50, so
  // at x = 45, where the sea quad begins, it is still 0.25 m up; from 46.7 on it runs below the
  // sea.
  Geometry g;
  g.Quad(0, 0, 40, 40, 1.0f, NavArea::Walkable);
  auto& in = g.input;
  // The slope's indices start after the plateau's four vertices, so b is 4. Its upper edge repeats
  // two plateau corners instead of sharing them, which lets a test move the plateau alone.
  const int b = static_cast<int>(in.vertices.size());
  // Quad takes a single height, so the tilted piece is written out by hand with the same winding
  // and one area per triangle.
  in.vertices.insert(in.vertices.end(), {{40, 1, 0}, {50, -0.5f, 0}, {50, -0.5f, 40}, {40, 1, 40}});
  in.triangles.insert(in.triangles.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
  in.areas.insert(in.areas.end(), {NavArea::Walkable, NavArea::Walkable});
  g.Quad(45, 0, 100, 40, 0.0f, NavArea::Water);
  return g;
}

// The full shape of a miss: each field must be reset, not just the flag. isinf accepts either
// sign.
bool IsMiss(const NavMeshHit& h) {
  return !h.hit && std::isinf(h.position.x) && std::isinf(h.position.y) && std::isinf(h.position.z) &&
         std::isinf(h.distance) && h.normal == Vector3{0.0f} && h.mask == 0;
}

// Fills the result with values that fail IsMiss, so a query that returns false without writing its
// output is caught.
NavMeshHit Garbage() {
  NavMeshHit h;
  h.hit = true;
  h.position = {1, 2, 3};
  h.distance = 4;
  h.normal = {0, 1, 0};
  h.mask = 7;
  return h;
}

using NavMeshBuildTest = NavTest;

TEST_F(NavMeshBuildTest, BuildsTiledMeshAndReportsIt) {
  ASSERT_TRUE(Coast().Build());
  const engine::NavMeshInfo info = NavMesh::info();
  EXPECT_TRUE(info.built);
  EXPECT_GT(info.tiles, 1);
  EXPECT_GT(info.polygons, 0);
  // Coast sets no radius, so this is the default of the build input.
  EXPECT_FLOAT_EQ(info.agentRadius, 0.5f);
  // The bounds reach the sea quad's outer edge at 100, without the agent radius taken off.
  EXPECT_NEAR(info.boundsMax.x, 100.0f, 1e-3f);
}

TEST_F(NavMeshBuildTest, BadInputIsRefusedAndLeavesNoMesh) {
  struct Case {
    const char* what;
    void (*spoil)(engine::NavMeshBuildInput&);
  };
  // Each entry spoils one thing in a valid quad of 4 vertices, 6 indices and 2 areas: pop_back
  // leaves 5 indices or 1 area, and index 99 lies far past the last vertex, 3. The lambdas capture
  // nothing, so they convert to plain function pointers.
  const Case cases[] = {
      {"no geometry", [](engine::NavMeshBuildInput& in) { in = {}; }},
      {"index count", [](engine::NavMeshBuildInput& in) { in.triangles.pop_back(); }},
      {"area count", [](engine::NavMeshBuildInput& in) { in.areas.pop_back(); }},
      {"index range", [](engine::NavMeshBuildInput& in) { in.triangles[0] = 99; }},
      {"negative index", [](engine::NavMeshBuildInput& in) { in.triangles[0] = -1; }},
      {"area range", [](engine::NavMeshBuildInput& in) { in.areas[0] = 16; }},
      {"vertex NaN", [](engine::NavMeshBuildInput& in) { in.vertices[0].y = std::nanf(""); }},
      {"radius", [](engine::NavMeshBuildInput& in) { in.agentRadius = 0; }},
      {"height", [](engine::NavMeshBuildInput& in) { in.agentHeight = -1; }},
      {"slope", [](engine::NavMeshBuildInput& in) { in.agentSlope = 90; }},
      {"tile size", [](engine::NavMeshBuildInput& in) { in.tileSize = 5; }},
      {"only blocking", [](engine::NavMeshBuildInput& in) { in.areas.assign(in.areas.size(), NavArea::NotWalkable); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A good mesh is built first in each round. Without it the exists() check below would pass
    // even if a refused build left the previous mesh in place.
    ASSERT_TRUE(Geometry().Quad(0, 0, 10, 10, 0, NavArea::Walkable).Build());
    Geometry g;
    g.Quad(0, 0, 10, 10, 0, NavArea::Walkable);
    c.spoil(g.input);
    engine::Log::StartCapture();
    EXPECT_FALSE(g.Build());
    EXPECT_TRUE(engine::Log::Contains("NavMesh build failed"));
    engine::Log::StopCapture();
    EXPECT_FALSE(NavMesh::exists());
  }
}

// What a mesh answers: its size, heights across it and a path over it.
std::vector<float> Probe() {
  // Tile and polygon counts come first, then 14 x 5 height samples, then the path corners, so two
  // probes compare equal only if all of these agree exactly.
  std::vector<float> out{static_cast<float>(NavMesh::info().tiles), static_cast<float>(NavMesh::info().polygons)};
  for (float x = 2; x < 100; x += 7)
    for (float z = 2; z < 40; z += 9) {
      NavMeshHit hit;
      // A miss still adds a value, -99, which keeps later samples at the same index in each probe.
      out.push_back(NavMesh::SamplePosition({x, 1, z}, &hit, 3.0f, NavMesh::AllAreas) ? hit.position.y : -99.0f);
    }
  NavMeshPath path;
  // This route crosses x = 18 to 22 at z = 20, where the walled input has its block, so the
  // corners tell that input from the open coast.
  NavMesh::CalculatePath({5, 1, 20}, {35, 1, 20}, NavMesh::AllAreas, &path);
  for (const Vector3& c : path.corners) out.insert(out.end(), {c.x, c.y, c.z});
  return out;
}

// Every tile of the current mesh: its ref (slot and salt) and its bytes, links included.
std::vector<std::vector<unsigned char>> MeshBytes() {
  // Needs a built mesh: current() is used without a null check.
  const dtNavMesh* mesh = engine::nav::NavWorld::current()->mesh();
  std::vector<std::vector<unsigned char>> out;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh->getTile(i);
    // The slot array can hold unused entries, which have no header and are skipped.
    if (!t || !t->header) continue;
    const dtTileRef ref = mesh->getTileRef(t);
    // The ref goes in front of the tile data, so equal bytes under a different slot or salt still
    // count as a difference.
    std::vector<unsigned char> bytes(reinterpret_cast<const unsigned char*>(&ref),
                                     reinterpret_cast<const unsigned char*>(&ref) + sizeof ref);
    bytes.insert(bytes.end(), t->data, t->data + t->dataSize);
    out.push_back(std::move(bytes));
  }
  return out;
}

TEST_F(NavMeshBuildTest, AKeptBuildGivesTheSameTilesByteForByte) {
  Geometry g = Coast();
  g.Block({18, 0, 5}, {22, 3, 35});
  g.input.tileSize = 32;  // several tiles, so links run between them
  // Emptying the cache makes the next build a cold one, the reference for the two later builds.
  NavMesh::ClearBuildCache();
  ASSERT_TRUE(g.Build());
  const auto cold = MeshBytes();
  ASSERT_GT(cold.size(), 4u);
  // The first repeat follows a different input, the second follows the same one directly; both
  // must reproduce the cold tiles.
  ASSERT_TRUE(Coast().Build());  // something else between
  ASSERT_TRUE(g.Build());
  EXPECT_EQ(MeshBytes(), cold);
  ASSERT_TRUE(g.Build());
  EXPECT_EQ(MeshBytes(), cold);
}

TEST_F(NavMeshBuildTest, BuildingAnInputAgainGivesItsOwnMeshWhateverWasBuiltBetween) {
  Geometry walled = Coast();
  walled.Block({18, 0, 5}, {22, 3, 35});
  Geometry raised = Coast();
  // Vertices 0 to 3 are the plateau's. Only heights change, by 0.2 m, while vertex, index and area
  // counts stay equal to the coast's, so telling the two apart takes the vertex values.
  for (int i = 0; i < 4; ++i) raised.input.vertices[static_cast<size_t>(i)].y = 1.2f;  // the plateau only
  Geometry coast = Coast();
  Geometry* inputs[] = {&coast, &walled, &raised};
  std::vector<std::vector<float>> fresh;
  for (Geometry* g : inputs) {
    // Each reference is built with an empty cache, so it cannot borrow from the input before it.
    NavMesh::ClearBuildCache();
    ASSERT_TRUE(g->Build());
    fresh.push_back(Probe());
  }
  // If the probes matched here, getting the wrong mesh back in the loop below would go unnoticed.
  ASSERT_NE(fresh[0], fresh[1]);
  ASSERT_NE(fresh[0], fresh[2]);
  // Raised was built last, so this order makes each input follow a different one, and the walled
  // one also follow itself.
  for (int i : {0, 2, 1, 1, 0, 2}) {
    ASSERT_TRUE(inputs[i]->Build());
    EXPECT_EQ(Probe(), fresh[static_cast<size_t>(i)]) << "input " << i;
  }
}

TEST_F(NavMeshBuildTest, WindingDoesNotMatter) {
  Geometry g;
  g.Quad(0, 0, 10, 10, 0, NavArea::Walkable);
  // The first triangle goes from 0, 2, 1 to 0, 1, 2 and now faces the other way from the second.
  std::swap(g.input.triangles[1], g.input.triangles[2]);  // one triangle each way
  ASSERT_TRUE(g.Build());
  NavMeshHit hit;
  // The quad's diagonal is x = z: (7, 3) lies on the flipped triangle and (3, 7) on the untouched
  // one, so both windings must be walkable.
  EXPECT_TRUE(NavMesh::SamplePosition({7, 0, 3}, &hit, 0.1f, NavMesh::AllAreas));
  EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 7}, &hit, 0.1f, NavMesh::AllAreas));
}

using NavMeshQueryTest = NavTest;

TEST_F(NavMeshQueryTest, LandMaskNeverReturnsSea) {
  ASSERT_TRUE(Coast().Build());
  int landHits = 0;
  for (float x = -10; x <= 110; x += 2.5f)
    for (float z = -5; z <= 45; z += 5)
      for (float y : {-3.0f, 0.0f, 1.0f, 4.0f}) {
        NavMeshHit hit;
        // The radius of 500 dwarfs the 100 x 40 map, so the area mask decides what is found, not
        // the reach.
        if (!NavMesh::SamplePosition({x, y, z}, &hit, 500.0f, NavAreaMask::Land)) continue;
        ++landHits;
        EXPECT_EQ(hit.mask, NavAreaMask::Land) << x << "," << y << "," << z;
        // The slope carries on under the sea to x = 50; the limit of 47 sits just past the shore
        // at 46.7 and rejects land found below the water.
        EXPECT_LT(hit.position.x, 47.0f) << x << "," << y << "," << z;
        NavMeshHit water;
        ASSERT_TRUE(NavMesh::SamplePosition({x, y, z}, &water, 500.0f, NavAreaMask::Water));
        EXPECT_EQ(water.mask, NavAreaMask::Water);
        EXPECT_GT(water.position.x, 44.9f);  // the sea quad starts at 45
      }
  // Guards against a loop that skips nearly every point and so checks nothing.
  EXPECT_GT(landHits, 400);
}

// Measures every polygon the box touches, in the mesh's own order: what a sample must match.
struct MeasureAll final : dtPolyQuery {
  // q and p must be set before the search; p points at three consecutive floats.
  const dtNavMeshQuery* q = nullptr;
  const float* p = nullptr;
  dtPolyRef best = 0;
  float bestD2 = INFINITY, point[3] = {0, 0, 0};
  // Detour may hand over the polygons in several batches, so the best so far lives in the members
  // and carries over between calls.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float pt[3];
      if (dtStatusFailed(q->closestPointOnPoly(refs[i], p, pt, nullptr))) continue;
      // Strictly less, so at equal distance the polygon met first wins. The sample has to break
      // ties the same way for its area to match.
      if (const float d2 = dtVdistSqr(p, pt); d2 < bestD2) {
        bestD2 = d2;
        best = refs[i];
        dtVcopy(point, pt);
      }
    }
  }
};

TEST_F(NavMeshQueryTest, SampleTakesThePointAFullSearchTakes) {
  Geometry g = Coast();
  g.Block({18, 0, 5}, {22, 3, 35}).Block({60, -1, 10}, {70, 2, 14});
  // Six decks at heights 0 to 2.0 in steps of 0.4: the first lie beneath the 1 m plateau and the
  // later ones above the sea, so the nearest polygon depends on height as well as on x and z.
  for (int i = 0; i < 6; ++i) g.Quad(10 + 12.0f * i, 2, 16 + 12.0f * i, 8, 0.4f * i, NavArea::Walkable);  // decks
  ASSERT_TRUE(g.Build());
  const engine::nav::NavWorld* w = engine::nav::NavWorld::current();
  ASSERT_NE(w, nullptr);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> x(-10, 110), y(-3, 5), z(-5, 45), radius(0.5f, 60.0f);
  for (int i = 0; i < 400; ++i) {
    const Vector3 p{x(rng), y(rng), z(rng)};
    const float r = radius(rng);
    for (int mask : {NavMesh::AllAreas, NavAreaMask::Land, NavAreaMask::Water}) {
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z << " within " << r << " mask " << mask);
      const dtQueryFilter filter = engine::nav::MakeFilter(mask);
      MeasureAll all;
      all.q = w->query();
      all.p = &p.x;
      // The box reaches further than the sphere. With r = 10, a point 8 away on both x and z is
      // inside the box but 11.3 away, hence the r * r test on the expected result.
      const float half[3] = {r, r, r};
      w->query()->queryPolygons(&p.x, half, &filter, &all);
      NavMeshHit hit;
      const bool found = NavMesh::SamplePosition(p, &hit, r, mask);
      ASSERT_EQ(found, all.best != 0 && all.bestD2 <= r * r);
      if (!found) continue;
      // Compares bits, not values within a tolerance: the sample must give the very floats the
      // full measure gives.
      EXPECT_EQ(std::memcmp(&hit.position.x, all.point, sizeof all.point), 0);
      EXPECT_EQ(hit.mask, 1 << w->AreaOf(all.best));
    }
  }
}

TEST_F(NavMeshQueryTest, SampleFindsTheNearestPointWithItsAreaAndNormal) {
  ASSERT_TRUE(Coast().Build());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({20, 3, 20}, &hit, 5, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.x, 20, 1e-3f);
  EXPECT_NEAR(hit.position.y, 1, 0.15f);
  // Measured to the returned point, not to the ideal height of 1, so the height slack above does
  // not loosen this check.
  EXPECT_NEAR(hit.distance, glm::distance(hit.position, Vector3{20, 3, 20}), 1e-4f);
  EXPECT_EQ(hit.mask, NavAreaMask::Land);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);

  ASSERT_TRUE(NavMesh::SamplePosition({80, -1, 20}, &hit, 5, NavMesh::AllAreas));
  EXPECT_EQ(hit.mask, NavAreaMask::Water);
  EXPECT_NEAR(hit.position.y, 0, 0.15f);

  // On the slope the normal leans towards the sea.
  ASSERT_TRUE(NavMesh::SamplePosition({42, 2, 20}, &hit, 3, NavMesh::AllAreas));
  // A fall of 1.5 over 10 gives a normal of about (0.15, 0.99, 0), so 0.05 leaves room for an
  // approximate surface.
  EXPECT_GT(hit.normal.x, 0.05f);
}

TEST_F(NavMeshQueryTest, FailedSearchGivesNoHitAtInfinity) {
  ASSERT_TRUE(Coast().Build());
  struct Case {
    const char* what;
    Vector3 point;
    float maxDistance;
    int mask;
  };
  const float nan = std::nanf("");
  // The distances are chosen well clear of the limits: 29 m above the plateau against a reach of
  // 5, 50 m off the map against 10, and 35 m from x = 10 to the sea quad against 5.
  const Case cases[] = {
      {"too far above", {20, 30, 20}, 5, NavMesh::AllAreas},
      {"beyond the map", {-50, 1, 20}, 10, NavMesh::AllAreas},
      {"zero radius off the surface", {20, 2, 20}, 0, NavMesh::AllAreas},
      {"negative radius", {20, 1, 20}, -1, NavMesh::AllAreas},
      {"NaN radius", {20, 1, 20}, nan, NavMesh::AllAreas},
      {"NaN point", {nan, 1, 20}, 5, NavMesh::AllAreas},
      {"infinite point", {INFINITY, 1, 20}, 5, NavMesh::AllAreas},
      {"empty mask", {20, 1, 20}, 5, 0},
      {"area not in the level", {20, 1, 20}, 500, 1 << 6},
      {"sea out of reach of a land point", {10, 1, 20}, 5, NavAreaMask::Water},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshHit hit = Garbage();
    EXPECT_FALSE(NavMesh::SamplePosition(c.point, &hit, c.maxDistance, c.mask));
    EXPECT_TRUE(IsMiss(hit));
  }
  NavMeshHit edge = Garbage();
  // FindClosestEdge takes no radius, yet a start 29 m above the ground must not be matched to the
  // mesh.
  EXPECT_FALSE(NavMesh::FindClosestEdge({20, 30, 20}, &edge, NavMesh::AllAreas));
  EXPECT_TRUE(IsMiss(edge));
  EXPECT_FALSE(NavMesh::FindClosestEdge({20, 1, 20}, &edge, NavAreaMask::Water));
  EXPECT_TRUE(IsMiss(edge));
}

TEST_F(NavMeshQueryTest, QueriesWithoutAMeshFail) {
  // Nothing is built here; the fixture's SetUp has cleared the mesh.
  NavMeshHit hit = Garbage();
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, &hit, 100, NavMesh::AllAreas));
  EXPECT_TRUE(IsMiss(hit));
  hit = Garbage();
  EXPECT_FALSE(NavMesh::FindClosestEdge({0, 0, 0}, &hit, NavMesh::AllAreas));
  EXPECT_TRUE(IsMiss(hit));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, &path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshQueryTest, HugeSearchRadiusStaysCheap) {
  ASSERT_TRUE(Coast().Build());
  NavMeshHit hit;
  // 1e30 squared exceeds the float range and becomes infinity, and an infinite radius is accepted,
  // unlike an infinite point.
  for (float r : {1e6f, 1e30f, INFINITY}) {
    ASSERT_TRUE(NavMesh::SamplePosition({1e4f, 0, 1e4f}, &hit, r, NavAreaMask::Land));
    EXPECT_LT(hit.position.x, 47.0f);
  }
}

TEST_F(NavMeshQueryTest, ClosestEdgeCountsExcludedAreasAsEdges) {
  ASSERT_TRUE(Geometry().Quad(0, 0, 40, 40, 0, NavArea::Walkable).Quad(40, 0, 80, 40, 0, NavArea::Water).Build());
  NavMeshHit hit;
  // Land only: the shore at x = 40 is the nearest edge.
  ASSERT_TRUE(NavMesh::FindClosestEdge({35, 0, 20}, &hit, NavAreaMask::Land));
  // From x = 35 the shore is 5 m away and the normal points back from it into the land, towards
  // -x.
  EXPECT_NEAR(hit.position.x, 40, 0.3f);
  EXPECT_NEAR(hit.distance, 5, 0.3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_EQ(hit.mask, NavAreaMask::Land);
  // Every area: the shore is open; the nearest edge is the map side, kept an agent radius in.
  ASSERT_TRUE(NavMesh::FindClosestEdge({35, 0, 20}, &hit, NavMesh::AllAreas));
  // The sides at z = 0 and z = 40 are both 20 m away, less the 0.5 m radius: 19.5. Either may be
  // returned, so the sign of the normal is left open below.
  EXPECT_NEAR(hit.distance, 19.5f, 0.3f);
  EXPECT_NEAR(std::fabs(hit.normal.z), 1, 1e-3f);
}

TEST_F(NavMeshQueryTest, PathGoesAroundAWall) {
  Geometry g;
  g.Quad(0, 0, 40, 40, 0, NavArea::Walkable).Block({8, -1, 19}, {32, 2, 21});
  ASSERT_TRUE(g.Build());
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({20, 0, 10}, {20, 0, 30}, NavMesh::AllAreas, &path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u);
  float length = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
  // The wall's ends are 12 m to the side, and each half of the route covers 10 m in z: 2 x 15.6 -
  // 1 = 30.2, against 20 straight through.
  EXPECT_GT(length, 2 * std::hypot(12.0f, 10.0f) - 1);
  EXPECT_NEAR(path.corners.back().z, 30, 1e-3f);
  for (const Vector3& c : path.corners) EXPECT_FALSE(c.x > 8 && c.x < 32 && c.z > 19 && c.z < 21);
}

TEST_F(NavMeshQueryTest, PathToAnotherIslandIsPartial) {
  ASSERT_TRUE(Geometry().Quad(0, 0, 20, 20, 0, NavArea::Walkable).Quad(30, 0, 50, 20, 0, NavArea::Walkable).Build());
  NavMeshPath path;
  // A partial path still returns true, so callers have to read the status to learn that the goal
  // was not reached.
  ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 10}, {40, 0, 10}, NavMesh::AllAreas, &path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  // The path stops at the near island's rim, about 19.5 once the agent radius is taken off.
  EXPECT_LT(path.corners.back().x, 20.0f);
  EXPECT_GT(path.corners.back().x, 18.0f);

  // The same path object is reused, so the corners of the partial path must be gone after the
  // failure.
  EXPECT_FALSE(NavMesh::CalculatePath({5, 30, 10}, {15, 0, 10}, NavMesh::AllAreas, &path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshQueryTest, AreaCostsSteerPathsOffExpensiveGround) {
  // A straight line crosses a strip of sea; around it on land is longer.
  ASSERT_TRUE(Geometry()
                  .Quad(0, 0, 40, 16, 0, NavArea::Walkable)
                  .Quad(0, 16, 30, 24, 0, NavArea::Water)
                  .Quad(30, 16, 40, 24, 0, NavArea::Walkable)
                  .Quad(0, 24, 40, 40, 0, NavArea::Walkable)
                  .Build());
  // Returns the largest x among the corners, which shows the route taken: 10 means straight
  // across, about 30 means round the sea's end.
  auto maxX = [] {
    NavMeshPath p;
    EXPECT_TRUE(NavMesh::CalculatePath({10, 0, 8}, {10, 0, 32}, NavMesh::AllAreas, &p));
    float m = 0;
    for (auto& c : p.corners) m = std::max(m, c.x);
    return m;
  };
  EXPECT_LT(maxX(), 11.0f);
  NavMesh::SetAreaCost(NavArea::Water, 10.0f);
  EXPECT_GT(maxX(), 29.0f);
  // The cost is set through a static call, not passed with each path, so it is put back to 1 for
  // whatever runs next.
  NavMesh::SetAreaCost(NavArea::Water, 1.0f);
}

}  // namespace
}  // namespace navtest
