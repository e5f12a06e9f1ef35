#include "content/levels/level_navmesh.h"

#include "content/levels/props.h"
#include "content/levels/terrain.h"
#include "engine/navigation/nav_area.h"

namespace content::level {
namespace {

using engine::Vector3;

struct InputWriter {
  engine::NavMeshBuildInput& in;

  void Triangle(int a, int b, int c, int area) {
    in.triangles.insert(in.triangles.end(), {a, b, c});
    in.areas.push_back(area);
  }
  int Vertex(const Vector3& v) {
    in.vertices.push_back(v);
    return static_cast<int>(in.vertices.size()) - 1;
  }
  // A flat rectangle at height y.
  void Quad(float x0, float z0, float x1, float z1, float y, int area) {
    int a = Vertex({x0, y, z0}), b = Vertex({x1, y, z0}), c = Vertex({x1, y, z1}), d = Vertex({x0, y, z1});
    Triangle(a, d, b, area);
    Triangle(b, d, c, area);
  }
  // The footprint of a prop standing on `base`, turned by `yaw` degrees, as blocking geometry.
  // The voxels see only a box's faces, so one taller than an agent would leave its inside
  // walkable; a low lid over the ground inside it is what takes the ground away.
  void Block(const Vector3& base, const Vector3& footprint, float yaw) {
    constexpr float kBelow = 0.5f, kLid = 1.2f;  // metres below and above the base
    const engine::Quaternion q = engine::math::Euler(0, yaw, 0);
    const Vector3 h = footprint * 0.5f;
    const int first = static_cast<int>(in.vertices.size());
    for (int i = 0; i < 8; ++i)
      Vertex(base + q * Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? kLid : -kBelow, (i & 4) ? h.z : -h.z});
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : kFaces) {
      Triangle(first + f[0], first + f[1], first + f[2], engine::NavArea::NotWalkable);
      Triangle(first + f[0], first + f[2], first + f[3], engine::NavArea::NotWalkable);
    }
  }
};

// Only the ground above the sea: the sea floor lies under the water surface, which has its own area.
void AddLand(InputWriter& w, const CoastData& coast, const Terrain& terrain) {
  const HeightGrid land = terrain.Sample(coast.terrain.shoreZ, terrain.half());
  std::vector<uint32_t> indices;
  land.Triangles(w.in.vertices, indices);
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    w.Triangle(int(indices[i]), int(indices[i + 1]), int(indices[i + 2]), engine::NavArea::Walkable);
}

void AddSea(InputWriter& w, const CoastData& coast, const Terrain& terrain) {
  w.Quad(-terrain.half(), -terrain.half(), terrain.half(), coast.terrain.shoreZ, coast.seaHeight,
         engine::NavArea::Water);
}

void AddJetties(InputWriter& w, const CoastData& coast) {
  for (const Jetty& j : coast.jetties)
    w.Quad(j.x - j.width * 0.5f, j.zEnd, j.x + j.width * 0.5f, j.zStart, j.deck, engine::NavArea::Walkable);
}

void AddObstacles(InputWriter& w, const CoastData& coast, const Terrain& terrain) {
  for (const Placement& h : coast.huts) w.Block(terrain.On(h.at), props::kHut, h.yaw);
  for (const Placement& t : coast.trees)
    w.Block(terrain.On(t.at), {props::kTreeTrunkRadius * 2, props::kTreeHeight, props::kTreeTrunkRadius * 2}, 0);
  for (const Placement& p : coast.palms)
    w.Block(terrain.On(p.at), {props::kPalmTrunkRadius * 2, props::kPalmHeight, props::kPalmTrunkRadius * 2}, 0);
  for (const Placement& b : coast.boats)
    w.Block({b.at.x, coast.seaHeight - props::kBoatDraft, b.at.z}, props::kBoatHull, b.yaw);
}

}  // namespace

engine::NavMeshBuildInput CoastNavMeshInput(const CoastData& coast) {
  engine::NavMeshBuildInput in;
  const Terrain terrain(coast.terrain);
  InputWriter w{in};
  AddLand(w, coast, terrain);
  AddSea(w, coast, terrain);
  AddJetties(w, coast);
  AddObstacles(w, coast, terrain);
  in.agentRadius = coast.nav.agentRadius;
  in.agentHeight = coast.nav.agentHeight;
  in.agentClimb = coast.nav.agentClimb;
  in.agentSlope = coast.nav.agentSlope;
  in.cellSize = coast.nav.cellSize;
  return in;
}

bool BuildCoastNavMesh(const CoastData& coast) { return engine::NavMesh::Build(CoastNavMeshInput(coast)); }

}  // namespace content::level
