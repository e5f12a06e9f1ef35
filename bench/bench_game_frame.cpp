// The real game frame at scale: career level 1:4 with N copies of the real "NPC/Human_*" and
// "NPC/Animal_*" prefabs on a grid at 0.125 NPC/m² on land, all awake — the level's activation
// range stretched over all of it, and a camera high above seeing all of it (`awake` counts the
// NPCs whose animator runs). One coast's land holds ~6,700 NPCs at that density, so larger
// counts tile the terrain: copies of the coast a gap apart along x (its ground collider, land
// volumes and sea, same layers and tags), a navmesh built from the level's navigation input
// and its copies, and the world guard's map and surface widened over them — every count is
// measured at the same density. One frame is one fixed step (0.02 s). Beside it the raw
// baseline, without the engine or the game, built directly on Bullet and Detour at the same
// places: the bodies an awake NPC has — a dynamic rigid body of the prefab's mass with frozen
// rotation and no gravity, its capsule as the one child of a compound, placed on its agent
// every frame, and its 7 m detection trigger — the level's ground mesh and its copies, the
// crocodile's mover and its prey triggers (mouth, 20 m range), the activation range and the
// land volumes, with the filtering the engine's groups and the layer matrix give (the
// detection triggers meet only the mover; the ground, the prey triggers, the activation range
// and the land volumes meet the NPC bodies; the bodies meet each other); and a Detour crowd on
// a navmesh of the level's own navigation input (one Detour tile per copy of the coast) with
// the engine's agent settings, agents wandering to random points of their own coast; one crowd
// update and one step per frame. Columns: frame median and p99 (µs), µs per NPC-frame, the raw
// frame's median, game / raw (median and p99 over the raw median), spawn seconds, and the game
// frame's physics step and the Bullet step inside it (medians, µs).
// `--npcs=LIST` picks the counts (default 200,1000,5000,10000); `--frames=F` the frames
// measured (default 60).
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/autopilot_game.h"
#include "content/levels/level_data.h"
#include "content/levels/level_navmesh.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/navigation/navmesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "game/core/WorldGuard.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = engine::Time::kFixedDeltaTime;  // one physics step per frame
constexpr float kDensity = 0.125f;                    // NPCs per m²
// The land of the coast: inland of the shore, inside the world's edges.
constexpr float kLandX0 = -140, kLandX1 = 140, kLandZ0 = -50, kLandZ1 = 140;
const char* const kKinds[] = {"NPC/Human_Tourist", "NPC/Animal_Deer",  "NPC/Human_Fisherman",
                              "NPC/Animal_Boar",   "NPC/Human_Surfer", "NPC/Animal_Goat"};

struct Figures {
  double median = 0, p99 = 0;
};

Figures Summarise(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  Figures f;
  f.median = us[us.size() / 2];
  f.p99 = us[std::min(us.size() - 1, static_cast<size_t>(std::ceil(us.size() * 0.99)) - 1)];
  return f;
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Career level 1:4 after its opening cut-scene, nobody at the controls.
bool StartLevel() {
  app::Autopilot pilot;
  if (!bench_game::StartGame(pilot, 1, 4, "bench_game_frame_data", true)) return false;
  engine::Input::RemoveSource(&pilot);
  engine::Log::SetLevel(engine::LogLevel::Error);
  for (int i = 0; i < 120; ++i) engine::Engine::Get().Frame(bench_game::kDt);
  return true;
}

const engine::NavMeshBuildInput& LevelNavInput() {
  static const engine::NavMeshBuildInput in = content::level::CoastNavMeshInput(content::level::Coast());
  return in;
}

// Copies of the coast stand this far apart along x: a gap with no ground, so neither the
// navmesh nor a wanderer joins two of them, and the level's edge walls stand in the gap.
constexpr float kTileGap = 20.0f;
float TilePitch() { return content::level::Coast().terrain.size + kTileGap; }
engine::Vector3 TileOffset(int tile) { return {static_cast<float>(tile) * TilePitch(), 0.0f, 0.0f}; }
int TileOf(float x) { return static_cast<int>(std::lround(x / TilePitch())); }

// The grid points of [x0, x1] × [z0, z1] on the given copy's land navmesh, row by row, at most `limit`.
void SampleGrid(int tile, float x0, float x1, float z0, float z1, size_t limit, std::vector<engine::Vector3>& out) {
  const float spacing = std::sqrt(1.0f / kDensity);
  const engine::Vector3 d = TileOffset(tile);
  for (float z = z0; z <= z1 && out.size() < limit; z += spacing)
    for (float x = x0; x <= x1 && out.size() < limit; x += spacing) {
      engine::NavMeshHit hit;
      if (engine::NavMesh::SamplePosition(d + engine::Vector3{x, 5, z}, &hit, 6.0f, engine::NavAreaMask::Land))
        out.push_back(hit.position);
    }
}

// N places in a square around the middle of the coast's land, when they fit there; empty when not.
std::vector<engine::Vector3> CentrePlaces(int n) {
  const float spacing = std::sqrt(1.0f / kDensity);
  const float cx = 0.5f * (kLandX0 + kLandX1), cz = 0.5f * (kLandZ0 + kLandZ1);
  for (float side = std::sqrt(static_cast<float>(n)) * spacing; side <= std::min(kLandX1 - kLandX0, kLandZ1 - kLandZ0);
       side += spacing) {
    std::vector<engine::Vector3> out;
    SampleGrid(0, cx - side / 2, cx + side / 2, cz - side / 2, cz + side / 2, static_cast<size_t>(n), out);
    if (static_cast<int>(out.size()) >= n) return out;
  }
  return {};
}

// How many copies of the coast's land N needs at the density (on the navmesh as it stands).
int TilesFor(int n) {
  std::vector<engine::Vector3> one;
  SampleGrid(0, kLandX0, kLandX1, kLandZ0, kLandZ1, SIZE_MAX, one);
  return std::max(1, static_cast<int>((static_cast<size_t>(n) + one.size() - 1) / std::max<size_t>(1, one.size())));
}

// N places filling the land of the copies in turn (the navmesh must already cover them).
std::vector<engine::Vector3> TiledPlaces(int n, int tiles) {
  std::vector<engine::Vector3> out;
  for (int t = 0; t < tiles; ++t) SampleGrid(t, kLandX0, kLandX1, kLandZ0, kLandZ1, static_cast<size_t>(n), out);
  return out;
}

// The level's navigation input and its copies beside it, as one build input.
engine::NavMeshBuildInput TiledNavInput(const engine::NavMeshBuildInput& one, int tiles) {
  engine::NavMeshBuildInput in = one;
  for (int t = 1; t < tiles; ++t) {
    const int base = static_cast<int>(in.vertices.size());
    for (const engine::Vector3& v : one.vertices) in.vertices.push_back(v + TileOffset(t));
    for (int i : one.triangles) in.triangles.push_back(base + i);
    in.areas.insert(in.areas.end(), one.areas.begin(), one.areas.end());
  }
  return in;
}

// A copy of `from`'s tag, layer and box, `tile` coasts over; no renderer, as the copies are there
// only for what touches them.
void CopyBox(const engine::GameObject& from, const std::string& name, int tile) {
  const auto* box = from.GetComponent<engine::BoxCollider>();
  if (!box) return;
  engine::GameObject* go = engine::GameObject::Create(name);
  go->setTag(from.tag());
  go->setLayer(from.layer());
  go->transform().setPosition(from.transform().position() + TileOffset(tile));
  auto* copy = go->AddComponent<engine::BoxCollider>();
  copy->setIsTrigger(box->isTrigger());
  copy->setSize(box->size());
  copy->setCenter(box->center());
}

// What an NPC meets out on the copies: the ground collider (same mesh, layer and tag), the land
// volumes and the sea; the navmesh over all of them; and the world guard's map and surface
// reaching over them, so it neither puts the NPCs back home nor finds them sunk.
void TileTheCoast(int tiles, const engine::NavMeshBuildInput& navInput) {
  if (tiles <= 1) return;
  engine::GameObject* ground = engine::GameObject::Find("Ground");
  auto* mesh = ground ? ground->GetComponent<engine::MeshCollider>() : nullptr;
  for (int t = 1; t < tiles; ++t) {
    const std::string suffix = " (copy " + std::to_string(t) + ")";
    if (mesh) {
      engine::GameObject* go = engine::GameObject::Create("Ground" + suffix);
      go->setTag(ground->tag());
      go->setLayer(ground->layer());
      go->transform().setPosition(ground->transform().position() + TileOffset(t));
      go->AddComponent<engine::MeshCollider>()->setMesh(mesh->mesh());
    }
    for (int i = 0;; ++i) {
      const std::string name = "LandVolume " + std::to_string(i);
      engine::GameObject* volume = engine::GameObject::Find(name);
      if (!volume) break;
      CopyBox(*volume, name + suffix, t);
    }
    if (engine::GameObject* sea = engine::GameObject::Find("Sea")) CopyBox(*sea, "Sea" + suffix, t);
  }
  if (!engine::NavMesh::Build(TiledNavInput(navInput, tiles)))
    std::fprintf(stderr, "the tiled navmesh did not build\n");
  if (game::WorldGuard* guard = game::WorldGuard::Instance.get()) {
    guard->halfSize += static_cast<float>(tiles - 1) * TilePitch();
    if (auto home = guard->surfaceHeight)
      guard->surfaceHeight = [home](float x, float z) { return home(x - TileOffset(TileOf(x)).x, z); };
  }
}

// Every NPC awake and seen: the activation range over all the land of every copy, and a second
// camera high over it looking down on all of it, without cull distances.
void WakeEverything(int tiles) {
  const float spread = static_cast<float>(tiles - 1) * TilePitch();  // from the first copy's middle to the last's
  if (engine::GameObject* range = engine::GameObject::Find("NPCActivationRange")) {
    range->transform().setPosition({0.5f * spread, 0, 45});
    if (auto* box = range->GetComponent<engine::BoxCollider>()) box->setSize({400 + spread, 200, 400});
  }
  const float halfFov = 30.0f * 3.14159265f / 180.0f,
              height = std::max(500.0f, (0.5f * spread + 200.0f) / std::tan(halfFov));
  engine::GameObject* overview = engine::GameObject::Create("BenchOverview");
  overview->transform().setPosition({0.5f * (kLandX0 + kLandX1 + spread), height, 0.5f * (kLandZ0 + kLandZ1)});
  overview->transform().setEulerAngles({90, 0, 0});
  auto* cam = overview->AddComponent<engine::Camera>();
  cam->fieldOfView = 60.0f;
  cam->farClipPlane = height + 1500.0f;
  cam->layerCullDistances.fill(0.0f);
}

int AwakeCount(const std::vector<engine::GameObject*>& npcs) {
  int n = 0;
  for (engine::GameObject* go : npcs)
    if (auto* a = go->GetComponent<engine::Animator>(); a && a->isActiveAndEnabled()) ++n;
  return n;
}

struct TriggerBox {
  engine::Vector3 center{0.0f}, size{0.0f};
  bool activation = false;  // the activation range; else a land volume
};
struct TriggerSphere {
  engine::Vector3 center{0.0f};
  float radius = 0;
};

// The static trigger boxes NPC bodies meet, where the level, TileTheCoast and WakeEverything put them.
std::vector<TriggerBox> LevelTriggerBoxes(int tiles) {
  std::vector<TriggerBox> out;
  auto take = [&](const std::string& name, bool activation) {
    engine::GameObject* go = engine::GameObject::Find(name);
    auto* box = go ? go->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) return false;
    out.push_back({go->transform().position() + box->center(), box->size(), activation});
    return true;
  };
  take("NPCActivationRange", true);
  for (int t = 0; t < tiles; ++t) {
    const std::string suffix = t == 0 ? "" : " (copy " + std::to_string(t) + ")";
    for (int i = 0; take("LandVolume " + std::to_string(i) + suffix, false); ++i) {
    }
  }
  return out;
}

std::vector<TriggerSphere> PreySpheres(engine::GameObject* player) {
  std::vector<TriggerSphere> out;
  if (!player) return out;
  for (const char* name : {"MouthTrigger", "PlayerTrigger"})
    if (engine::Transform* t = player->transform().Find(name); t && t->gameObject().activeInHierarchy())
      if (auto* s = t->gameObject().GetComponent<engine::SphereCollider>())
        out.push_back({t->position() + t->rotation() * s->center(), s->radius()});
  return out;
}

struct GameRun {
  Figures frame;
  Figures physics, bullet;  // the engine's whole physics step, and Bullet's stepSimulation in it
  double spawnSeconds = 0;
  int tiles = 1;  // copies of the coast's land the NPCs stand on
  int awake = 0;
  std::shared_ptr<const engine::TriangleMesh> ground;
  engine::Vector3 player{0.0f};
  std::vector<engine::Vector3> places;
  std::vector<TriggerBox> boxes;           // the activation range and the land volumes, as the level has them
  std::vector<TriggerSphere> preySpheres;  // the crocodile's triggers that look for prey
};

GameRun RunGame(int n, int frames) {
  GameRun r;
  if (!StartLevel()) {
    std::fprintf(stderr, "the level did not start\n");
    std::exit(1);
  }
  if (engine::GameObject* g = engine::GameObject::Find("Ground"))
    if (auto* mc = g->GetComponent<engine::MeshCollider>()) r.ground = mc->mesh();
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  if (player) r.player = player->transform().position();
  r.preySpheres = PreySpheres(player);
  r.places = CentrePlaces(n);
  if (r.places.empty()) {
    r.tiles = TilesFor(n);
    TileTheCoast(r.tiles, LevelNavInput());
    r.places = TiledPlaces(n, r.tiles);
  }
  if (static_cast<int>(r.places.size()) < n) {
    std::fprintf(stderr, "only %zu places for %d NPCs\n", r.places.size(), n);
    std::exit(1);
  }
  const std::vector<engine::Vector3>& places = r.places;
  std::vector<engine::Prefab> kinds;
  for (const char* k : kKinds) kinds.push_back(engine::Resources::Load(k));
  std::vector<engine::GameObject*> npcs;
  npcs.reserve(places.size());
  auto t0 = Clock::now();
  for (size_t i = 0; i < places.size(); ++i)
    npcs.push_back(engine::Instantiate(kinds[i % kinds.size()], places[i], engine::math::kIdentity));
  r.spawnSeconds = Micros(Clock::now() - t0) * 1e-6;
  WakeEverything(r.tiles);
  r.boxes = LevelTriggerBoxes(r.tiles);
  for (int i = 0; i < 30; ++i) engine::Engine::Get().Frame(kDt);  // wake-up and first paths
  std::vector<double> us, physics, bullet;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
  for (int i = 0; i < frames; ++i) {
    auto s = Clock::now();
    engine::Engine::Get().Frame(kDt);
    us.push_back(Micros(Clock::now() - s));
    physics.push_back(world.lastStepSeconds() * 1e6);
    bullet.push_back(world.lastRawStepSeconds() * 1e6);
  }
  r.frame = Summarise(us);
  r.physics = Summarise(physics);
  r.bullet = Summarise(bullet);
  r.awake = AwakeCount(npcs);
  engine::Engine::Reset();
  return r;
}

// ---- the raw baseline -------------------------------------------------------------------

// The raw navigation: a navmesh of the level's own navigation input built with Recast, one
// Detour tile per copy of the coast, and a Detour crowd with the engine's agent settings.
struct RawNav {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  RawNav() = default;
  RawNav(const RawNav&) = delete;
  RawNav& operator=(const RawNav&) = delete;
  ~RawNav() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

struct RawTile {
  unsigned char* data = nullptr;
  int size = 0, polygons = 0;
};

// One copy of the coast as Detour tile (tx, 0) of a grid as wide as the copies are apart.
bool BuildRawTile(const engine::NavMeshBuildInput& in, int tx, RawTile& tile) {
  rcContext ctx(false);
  rcConfig c{};
  c.cs = in.cellSize > 0 ? in.cellSize : std::clamp(in.agentRadius * 0.5f, 0.1f, 0.3f);
  c.ch = in.cellHeight > 0 ? in.cellHeight : std::min(c.cs * 0.5f, 0.1f);
  c.walkableSlopeAngle = in.agentSlope;
  c.walkableHeight = std::max(3, static_cast<int>(std::ceil(in.agentHeight / c.ch)));
  c.walkableClimb = static_cast<int>(std::floor(in.agentClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(in.agentRadius / c.cs));
  c.maxSimplificationError = 1.3f;
  c.minRegionArea = 64;
  c.mergeRegionArea = 400;
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.detailSampleDist = c.cs * 6;
  c.detailSampleMaxError = c.ch;
  const int nv = static_cast<int>(in.vertices.size()), nt = static_cast<int>(in.triangles.size() / 3);
  const float* verts = &in.vertices[0].x;
  rcCalcBounds(verts, nv, c.bmin, c.bmax);
  rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
  std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, verts, nv, in.triangles.data(), nt, areas.data());
  for (int t = 0; t < nt; ++t)
    if (in.areas[static_cast<size_t>(t)] == engine::NavArea::NotWalkable) areas[static_cast<size_t>(t)] = RC_NULL_AREA;
  rcHeightfield* hf = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* cset = rcAllocContourSet();
  rcPolyMesh* pm = rcAllocPolyMesh();
  rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
  bool ok = rcCreateHeightfield(&ctx, *hf, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch) &&
            rcRasterizeTriangles(&ctx, verts, nv, in.triangles.data(), areas.data(), nt, *hf, c.walkableClimb);
  if (ok) {
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *hf);
    ok = rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *hf, *chf) &&
         rcErodeWalkableArea(&ctx, c.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
         rcBuildRegions(&ctx, *chf, 0, c.minRegionArea, c.mergeRegionArea) &&
         rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset) &&
         rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *pm) &&
         rcBuildPolyMeshDetail(&ctx, *pm, *chf, c.detailSampleDist, c.detailSampleMaxError, *dm);
  }
  if (ok) {
    for (int i = 0; i < pm->npolys; ++i) pm->flags[i] = 1;
    dtNavMeshCreateParams p{};
    p.verts = pm->verts;
    p.vertCount = pm->nverts;
    p.polys = pm->polys;
    p.polyAreas = pm->areas;
    p.polyFlags = pm->flags;
    p.polyCount = pm->npolys;
    p.nvp = pm->nvp;
    p.detailMeshes = dm->meshes;
    p.detailVerts = dm->verts;
    p.detailVertsCount = dm->nverts;
    p.detailTris = dm->tris;
    p.detailTriCount = dm->ntris;
    p.walkableHeight = in.agentHeight;
    p.walkableRadius = in.agentRadius;
    p.walkableClimb = in.agentClimb;
    rcVcopy(p.bmin, pm->bmin);
    rcVcopy(p.bmax, pm->bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    p.tileX = tx;
    tile.polygons = pm->npolys;
    ok = dtCreateNavMeshData(&p, &tile.data, &tile.size);
  }
  rcFreeHeightField(hf);
  rcFreeCompactHeightfield(chf);
  rcFreeContourSet(cset);
  rcFreePolyMesh(pm);
  rcFreePolyMeshDetail(dm);
  return ok;
}

bool BuildRawNav(const engine::NavMeshBuildInput& one, int tiles, int agents, RawNav& nav) {
  std::vector<RawTile> built(static_cast<size_t>(tiles));
  bool ok = true;
  for (int t = 0; t < tiles && ok; ++t) {
    engine::NavMeshBuildInput copy = one;
    for (engine::Vector3& v : copy.vertices) v += TileOffset(t);
    ok = BuildRawTile(copy, t, built[static_cast<size_t>(t)]);
  }
  dtNavMeshParams params{};
  params.orig[0] = -0.5f * TilePitch();
  params.orig[2] = -0.5f * TilePitch();
  params.tileWidth = params.tileHeight = TilePitch();
  params.maxTiles = tiles;
  for (const RawTile& t : built) params.maxPolys = std::max(params.maxPolys, t.polygons);
  nav.mesh = dtAllocNavMesh();
  ok = ok && dtStatusSucceed(nav.mesh->init(&params));
  for (RawTile& t : built) {  // the mesh owns a tile once added
    if (ok && t.data && dtStatusSucceed(nav.mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) continue;
    ok = false;
    dtFree(t.data);
  }
  if (!ok) return false;
  nav.query = dtAllocNavMeshQuery();
  nav.crowd = dtAllocCrowd();
  return dtStatusSucceed(nav.query->init(nav.mesh, 2048)) && nav.crowd->init(agents, one.agentRadius, nav.mesh);
}

// The engine's agent settings (engine/navigation/internal/crowd.cpp) for a walking NPC.
dtCrowdAgentParams AgentParams() {
  dtCrowdAgentParams p{};
  p.radius = 0.05f;
  p.height = 1.75f;
  p.maxAcceleration = 6.0f;
  p.maxSpeed = 1.3f;
  p.collisionQueryRange = 1.0f;
  p.pathOptimizationRange = 0.0f;
  p.separationWeight = 0.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

std::mt19937& RawRng() {
  static std::mt19937 rng(5);
  return rng;
}
float RawRandom() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(RawRng()); }

// Filter groups for the raw world: one per role and layer, so Bullet's own group test lets
// through exactly the pairs the engine's groups (engine/physics/internal/world_impl.*) and the
// layer matrix (content/collision_layers.*) let through.
constexpr int kGround = 1 << 0, kNpcBody = 1 << 1, kDetection = 1 << 2, kMover = 1 << 3, kActivation = 1 << 4,
              kLandVolume = 1 << 5, kPreyTrigger = 1 << 6;
constexpr int kNpcBodyMeets = kGround | kNpcBody | kMover | kActivation | kLandVolume | kPreyTrigger;

float DragToDamping(float drag) {  // as the engine turns a per-second drag into Bullet's damping
  return std::clamp(1.0f - std::pow(1.0f + kDt * drag, -1.0f / kDt), 0.0f, 1.0f);
}

// The prefabs' body capsules: humans upright, animals lying along their heading.
struct NpcShapes {
  btCapsuleShape human{0.3f, 1.75f - 2 * 0.3f};
  btCapsuleShapeZ animal{0.35f, 1.5f - 2 * 0.35f};
  btSphereShape detection{7.0f};
};
constexpr float kHumanCentreY = 0.975f, kAnimalCentreY = 0.7f, kDetectionCentreY = 1.0f;

// An awake NPC's body as the engine builds it: dynamic, its capsule the compound's only child
// (centred on the body, which sits at the capsule's centre), rotation frozen, gravity off.
std::unique_ptr<btRigidBody> NpcBody(btCompoundShape& compound, bool human) {
  const float mass = human ? 70.0f : 50.0f;
  btVector3 inertia;
  compound.calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &compound, inertia);
  auto body = std::make_unique<btRigidBody>(info);
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body->setGravity(btVector3(0, 0, 0));
  body->setDamping(DragToDamping(0.0f), DragToDamping(0.05f));
  body->setAngularFactor(btVector3(0, 0, 0));
  body->setDeactivationTime(0.0f);
  return body;
}

btCollisionObject* StaticObject(btCollisionWorld& world, btCollisionShape& shape, const btVector3& at, bool trigger,
                                int group, int mask) {
  auto* o = new btCollisionObject();
  o->setCollisionShape(&shape);
  o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  o->forceActivationState(ISLAND_SLEEPING);
  o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
  world.addCollisionObject(o, group, mask);
  return o;
}

btCollisionObject* MovingTrigger(btCollisionWorld& world, btCollisionShape& shape, const btVector3& at, int group,
                                 int mask) {
  auto* o = new btCollisionObject();
  o->setCollisionShape(&shape);
  o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  o->forceActivationState(DISABLE_DEACTIVATION);
  o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
  world.addCollisionObject(o, group, mask);
  return o;
}

// Moves a random point of the navmesh to the same place on the agent's own copy of the coast,
// as the copies are not joined and the NPCs wander near where they are.
bool OnOwnCoast(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* from, dtPolyRef* ref,
                float* to) {
  const int shift = TileOf(from[0]) - TileOf(to[0]);
  if (shift == 0) return true;
  const float at[3] = {to[0] + static_cast<float>(shift) * TilePitch(), to[1], to[2]};
  const float reach[3] = {1.0f, 2.0f, 1.0f};
  return dtStatusSucceed(query.findNearestPoly(at, reach, &filter, ref, to)) && *ref != 0;
}

Figures RunRaw(const GameRun& game, int n, int frames) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setForceUpdateAllAabbs(false);
  std::vector<std::unique_ptr<btCollisionObject>> fixtures;  // everything but the NPCs
  std::vector<std::unique_ptr<btCollisionShape>> fixtureShapes;

  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::unique_ptr<btBvhTriangleMeshShape> terrainShape;
  if (game.ground) {
    const auto& m = *game.ground;
    arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(m.indices.size() / 3), reinterpret_cast<int*>(const_cast<uint32_t*>(m.indices.data())),
        static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(m.vertices.size()),
        const_cast<btScalar*>(&m.vertices[0].x), static_cast<int>(sizeof(engine::Vector3)));
    terrainShape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true, true);
    for (int t = 0; t < game.tiles; ++t)
      fixtures.emplace_back(
          StaticObject(world, *terrainShape, btVector3(TileOffset(t).x, 0, 0), false, kGround, kNpcBody));
  }
  for (const TriggerBox& b : game.boxes) {
    fixtureShapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
    const btVector3 at(b.center.x, b.center.y, b.center.z);
    if (b.activation)
      fixtures.emplace_back(StaticObject(world, *fixtureShapes.back(), at, true, kActivation, kNpcBody));
    else
      fixtures.emplace_back(StaticObject(world, *fixtureShapes.back(), at, true, kLandVolume, kNpcBody | kMover));
  }

  // The crocodile's mover, standing where the level put it, and its prey triggers.
  btCapsuleShape moverShape(0.5f, 0.1f);
  auto* mover = new btCollisionObject();
  mover->setCollisionShape(&moverShape);
  mover->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  mover->forceActivationState(DISABLE_DEACTIVATION);
  mover->setWorldTransform(
      btTransform(btQuaternion::getIdentity(), btVector3(game.player.x, game.player.y + 0.55f, game.player.z)));
  world.addCollisionObject(mover, kMover, kNpcBody | kDetection | kLandVolume);
  fixtures.emplace_back(mover);
  for (const TriggerSphere& t : game.preySpheres) {
    fixtureShapes.push_back(std::make_unique<btSphereShape>(t.radius));
    fixtures.emplace_back(MovingTrigger(world, *fixtureShapes.back(), btVector3(t.center.x, t.center.y, t.center.z),
                                        kPreyTrigger, kNpcBody));
  }

  RawNav nav;
  const bool crowd = BuildRawNav(LevelNavInput(), game.tiles, n, nav);
  if (!crowd) std::fprintf(stderr, "raw baseline: no navmesh, bodies only\n");
  dtQueryFilter filter;
  NpcShapes shapes;
  std::vector<std::unique_ptr<btCompoundShape>> compounds;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> triggers;
  std::vector<float> centreY;
  std::vector<int> agents;
  const dtCrowdAgentParams params = AgentParams();
  for (int i = 0; i < n; ++i) {
    const engine::Vector3& p = game.places[static_cast<size_t>(i)];
    const bool human = i % 2 == 0;  // the kinds alternate human, animal
    centreY.push_back(human ? kHumanCentreY : kAnimalCentreY);
    auto shape = std::make_unique<btCompoundShape>(true, 1);
    shape->addChildShape(btTransform::getIdentity(),
                         human ? static_cast<btCollisionShape*>(&shapes.human) : &shapes.animal);
    std::unique_ptr<btRigidBody> body = NpcBody(*shape, human);
    const btTransform pose(btQuaternion::getIdentity(), btVector3(p.x, p.y + centreY.back(), p.z));
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    world.addRigidBody(body.get(), kNpcBody, kNpcBodyMeets);
    triggers.emplace_back(
        MovingTrigger(world, shapes.detection, btVector3(p.x, p.y + kDetectionCentreY, p.z), kDetection, kMover));
    if (crowd) agents.push_back(nav.crowd->addAgent(&p.x, &params));
    compounds.push_back(std::move(shape));
    bodies.push_back(std::move(body));
  }
  std::vector<double> us;
  for (int f = 0; f < 30 + frames; ++f) {
    auto s = Clock::now();
    if (crowd) {
      // Wander as the NPCs do: a new random destination on arrival.
      for (int a : agents) {
        const dtCrowdAgent* ag = nav.crowd->getAgent(a);
        if (!ag || !ag->active) continue;
        const bool idle = ag->targetState == DT_CROWDAGENT_TARGET_NONE;
        if (!idle && dtVdist2DSqr(ag->npos, ag->targetPos) > 1.0f) continue;
        dtPolyRef ref = 0;
        float to[3];
        if (dtStatusFailed(nav.query->findRandomPoint(&filter, RawRandom, &ref, to))) continue;
        if (!OnOwnCoast(*nav.query, filter, ag->npos, &ref, to)) continue;
        nav.crowd->requestMoveTarget(a, ref, to);
      }
      nav.crowd->update(kDt, nullptr);
      // The agent carries its body and trigger: placed where it stands, facing where it walks.
      for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const dtCrowdAgent* ag = nav.crowd->getAgent(agents[k]);
        btRigidBody& body = *bodies[k];
        btQuaternion facing = body.getWorldTransform().getRotation();
        if (ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2] > 1e-6f)
          facing.setRotation(btVector3(0, 1, 0), std::atan2(ag->vel[0], ag->vel[2]));
        const btVector3 feet(ag->npos[0], ag->npos[1], ag->npos[2]);
        const btTransform pose(facing, feet + btVector3(0, centreY[k], 0));
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        triggers[k]->setWorldTransform(btTransform(facing, feet + btVector3(0, kDetectionCentreY, 0)));
        triggers[k]->setInterpolationWorldTransform(triggers[k]->getWorldTransform());
      }
    }
    world.stepSimulation(kDt, 0, kDt);
    if (f >= 30) us.push_back(Micros(Clock::now() - s));
  }
  for (auto& t : triggers) world.removeCollisionObject(t.get());
  for (auto& b : bodies) world.removeRigidBody(b.get());
  for (auto& o : fixtures) world.removeCollisionObject(o.get());
  return Summarise(us);
}

std::string Line(const char* figure, double value, const char* goal) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "SUMMARY|%s|%.2f|%s\n", figure, value, goal);
  return buf;
}

std::vector<int> Counts(int argc, char** argv, int* frames) {
  std::vector<int> counts = {200, 1000, 5000, 10000};
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--npcs=", 7) == 0) {
      counts.clear();
      for (const char* p = argv[i] + 7; *p;) {
        counts.push_back(std::atoi(p));
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
      }
    } else if (std::strncmp(argv[i], "--frames=", 9) == 0) {
      *frames = std::max(5, std::atoi(argv[i] + 9));
    }
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 60;
  std::vector<int> counts = Counts(argc, argv, &frames);
  std::printf("%8s %10s %12s %12s %12s %12s %8s %10s %9s %7s %11s %11s\n", "npcs", "density", "frame_med_us",
              "frame_p99_us", "us_per_npc", "raw_med_us", "ratio", "ratio_p99", "spawn_s", "awake", "phys_med_us",
              "bullet_med_us");
  double perNpc1k = 0, perNpc10k = 0;
  std::string summary;  // lines `make bench` gathers into its closing table
  for (int n : counts) {
    GameRun g = RunGame(n, frames);
    Figures raw = RunRaw(g, n, frames);
    const double perNpc = g.frame.median / n;
    if (n == 1000) perNpc1k = perNpc;
    if (n == 10000) perNpc10k = perNpc;
    if (n == 200) {
      summary += Line("200 NPCs: game / raw frame (median)", g.frame.median / raw.median, "<= 1.5");
      summary += Line("200 NPCs: game p99 / raw median", g.frame.p99 / raw.median, "<= 2.5");
    }
    if (n == 5000) summary += Line("5000 NPCs: frame median (ms)", g.frame.median / 1000.0, "<= 16.6");
    if (n == 10000) summary += Line("10000 NPCs: spawn (s)", g.spawnSeconds, "< 1");
    std::printf("%8d %10.3f %12.0f %12.0f %12.2f %12.0f %8.2f %10.2f %9.3f %7d %11.0f %11.0f\n", n, kDensity,
                g.frame.median, g.frame.p99, perNpc, raw.median, g.frame.median / raw.median, g.frame.p99 / raw.median,
                g.spawnSeconds, g.awake, g.physics.median, g.bullet.median);
    std::fflush(stdout);
  }
  if (perNpc1k > 0 && perNpc10k > 0) {
    std::printf("growth of the per-NPC cost 1k -> 10k: %.2fx\n", perNpc10k / perNpc1k);
    summary += Line("per-NPC cost growth 1k -> 10k", perNpc10k / perNpc1k, "<= 1.5");
  }
  std::fputs(summary.c_str(), stdout);
  return 0;
}
