// The coast's scenery: ground (collider tagged "Land" and three coloured height fields), the
// sea surface tagged "Water" (solid: the crocodile swims on it, bodies fall onto it), the shore
// edge tagged "Water1", the land volumes, huts, trees, palms, jetties, boats, the beach
// umbrellas switched on at spawn, the sun and the cameras. Huts, trees, palms and jetties merge
// their parts by material when the level starts; low-memory devices lose palms and shadows.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/levels/coast_level.h"
#include "content/levels/level_colliders.h"
#include "content/levels/props.h"
#include "content/levels/terrain.h"
#include "content/prefabs/broken_boat.h"
#include "content/models/models.h"
#include "content/prefabs/shapes.h"
#include "engine/audio/audio_listener.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/mesh_renderer.h"
#include "game/fx/LowMemorySwitches.h"

#include "game/player/SmoothFollow.h"

namespace content::level {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshShape;
using engine::Vector3;
using shapes::Part;

namespace palette {
const Color kGrass = Color::Hex(0x5b8f3a);
const Color kSand = Color::Hex(0xe6cf92);
const Color kSeabed = Color::Hex(0xb79a63);
const Color kSea = Color::Hex(0xffffff, 0.8f);  // the depth tint is in the sea's vertex colours
const Color kTrunk = Color::Hex(0x6d4c2f);
}  // namespace palette

std::string Numbered(const char* name, size_t i) { return std::string(name) + " (" + std::to_string(i) + ")"; }

GameObject* Placed(std::string name, const Vector3& at, float yaw, int layer = 0) {
  GameObject* go = GameObject::Create(std::move(name));
  go->transform().setPosition(at);
  go->transform().setEulerAngles({0, yaw, 0});
  go->setLayer(layer);
  return go;
}

// Only x and z of the grid's origin go into the object's position. The y stays 0 because the
// samples are already heights in the level's space. The fields are ground surfaces, so they
// receive no shadow-casting role.
void AddHeightField(GameObject* parent, const char* name, const HeightGrid& grid, Color color) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setPosition({grid.originX, 0, grid.originZ});
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->shape = MeshShape::HeightField;
  r->color = color;
  r->castShadows = false;
  r->SetHeightField({grid.columns, grid.rows, grid.cell, grid.heights});
}

// Collision and looks are built separately: one invisible collider covers the walkable part, while
// three coloured fields are drawn. The fields meet at shoreZ and beachTopZ, where one sample range
// ends and the next begins, so moving either value moves both neighbours together.
void BuildGround(const CoastData& coast, const Terrain& terrain) {
  const TerrainData& t = coast.terrain;
  GameObject* ground = GameObject::Create("Ground");
  ground->setTag("Land");
  // The collider reaches a little under the sea so nothing slips between beach and water.
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;
  // Sample takes a z range. With shoreZ at 10 and an overlap of 3, the collider starts at z 7. The
  // deeper seabed is drawn but has no collider, since the sea's own box is what bodies rest on.
  terrain.Sample(t.shoreZ - coast.seaOverlap, terrain.half()).Triangles(vertices, indices);
  AddMeshCollider(ground, std::move(vertices), std::move(indices));
  AddHeightField(ground, "Seabed", terrain.Sample(-terrain.half(), t.shoreZ), palette::kSeabed);
  AddHeightField(ground, "Beach", terrain.Sample(t.shoreZ, t.beachTopZ), palette::kSand);
  AddHeightField(ground, "Grass", terrain.Sample(t.beachTopZ, terrain.half()), palette::kGrass);
}

// The sea as a grid in the sea object's space: each vertex is tinted by the depth of the water
// under it (turquoise in the shallows, deep blue further out) and carries foam (alpha) where the
// water thins out onto the beach. Finer along the shore, where the foam line is.
std::shared_ptr<const engine::Model> SeaSurface(const CoastData& coast, const Terrain& terrain, float zFrom, float zTo) {
  engine::Model m;
  const float half = terrain.half(), centreZ = (zFrom + zTo) * 0.5f;
  const Vector3 shallow{0.22f, 0.80f, 0.78f}, deep{0.02f, 0.22f, 0.52f};
  std::vector<float> zs;
  // Rows are 6 apart until less than 14 remains to zTo, then 1 apart. From 0 to 30 this gives 0,
  // 6, 12, 18, then 19, 20 and on to 29. The loop stops short of zTo, which is appended afterwards
  // so that the last row lies exactly on the edge.
  for (float z = zFrom; z < zTo; z += (zTo - z < 14.0f ? 1.0f : 6.0f)) zs.push_back(z);
  zs.push_back(zTo);
  // Columns are 2 apart over the full width, plus one to close the last cell: a half width of 100
  // gives 101 columns, from x -100 to 100.
  const int columns = int(half * 2.0f / 2.0f) + 1;
  for (float z : zs)
    for (int c = 0; c < columns; ++c) {
      float x = -half + float(c) * 2.0f;
      float depth = coast.seaHeight - terrain.HeightAt(x, z);
      // Depth is negative where the ground rises above the sea. Clamping before the square root
      // keeps its input from going below zero. The root makes the colour deepen quickly near the
      // shore: at depth 1.5, t is 0.25 and the mix is already halfway to the deep colour.
      float t = std::clamp(depth / 6.0f, 0.0f, 1.0f);
      Vector3 tint = glm::mix(shallow, deep, std::sqrt(t));
      // Foam is full at depth 0 or on ground above the water, one half at 0.45, and gone from 0.9
      // down.
      float foam = std::clamp(1.0f - depth / 0.9f, 0.0f, 1.0f);
      // Stored relative to the middle of the z range, because BuildSea places the object there.
      // Both must use the same zFrom and zTo, or the surface would shift against its collider.
      m.positions.push_back({x, 0.0f, z - centreZ});
      m.normals.push_back({0, 1, 0});
      m.colors.push_back({tint, foam});
    }
  for (size_t r = 0; r + 1 < zs.size(); ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      // a and b are neighbours along x, d and e the same two in the next row. With 101 columns,
      // row 1 and column 2 give 103, 104, 204 and 205. The index order makes both triangles face
      // up, matching the normals; reversing it would turn the surface downwards.
      uint32_t a = uint32_t(r * size_t(columns) + size_t(c)), b = a + 1, d = a + uint32_t(columns), e = d + 1;
      m.indices.insert(m.indices.end(), {a, d, b, b, d, e});
    }
  return engine::ModelBuilder::Wrap(std::move(m));
}

// The sea runs past the shore line by seaOverlap, and the ground collider starts the same distance
// before it. The two therefore share a strip twice that wide, which leaves no gap to fall through.
void BuildSea(const CoastData& coast, const Terrain& terrain) {
  const float zFrom = -terrain.half(), zTo = coast.terrain.shoreZ + coast.seaOverlap;
  GameObject* sea = GameObject::Create("Sea");
  sea->setTag("Water");
  sea->transform().setPosition({0, coast.seaHeight, (zFrom + zTo) * 0.5f});
  auto* box = sea->AddComponent<engine::BoxCollider>();
  box->setSize({terrain.half() * 2, 1.0f, zTo - zFrom});
  // The box is 1 thick and lowered by half of that, so its top face lies exactly at the sea
  // height, level with the drawn surface.
  box->setCenter({0, -0.5f, 0});
  auto* surface = sea->AddComponent<engine::MeshRenderer>();
  surface->SetModel(SeaSurface(coast, terrain, zFrom, zTo));
  surface->material = engine::MeshMaterial::Water;
  surface->color = palette::kSea;
  surface->castShadows = false;
}

// The ledge the crocodile stands on at the water's edge; touching it drops it into the sea.
void BuildShoreEdge(const CoastData& coast, const Terrain& terrain) {
  GameObject* edge = GameObject::Create("ShoreEdge");
  edge->setTag("Water1");
  const float x = terrain.half(), y = coast.shoreEdgeHeight;
  const float z0 = coast.shoreEdgeFromZ, z1 = coast.shoreEdgeToZ;
  // A flat rectangle at one height, made of two triangles wound to face up. It has no thickness,
  // and it spans the full width of the map.
  AddMeshCollider(edge, {{-x, y, z0}, {x, y, z0}, {x, y, z1}, {-x, y, z1}}, {0, 3, 1, 1, 3, 2});
}

// These volumes carry the same "Land" tag as the ground but are triggers: they mark an area as
// land without standing in anyone's way.
void BuildLandTriggers(const CoastData& coast) {
  for (size_t i = 0; i < coast.landTriggers.size(); ++i) {
    const Box& b = coast.landTriggers[i];
    GameObject* go = GameObject::Create(Numbered("LandVolume", i));
    go->setTag("Land");
    go->transform().setPosition(b.center);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(b.size);
  }
}

// A parent for static props whose parts are merged by material when the level starts.
GameObject* CombinedGroup(const char* name) {
  GameObject* group = GameObject::Create(name);
  group->setLayer(kPropsLayer);
  group->AddComponent<engine::MeshCombiner>();
  return group;
}

// Huts have their origin at floor level, so the collider is raised by half its height: a hut 3
// high has its box centre at 1.5. The hut is placed in the world first and then parented with its
// world position kept.
void BuildHuts(const CoastData& coast, const Terrain& terrain) {
  const Vector3 s = props::kHut;
  GameObject* huts = CombinedGroup("Huts");
  for (size_t i = 0; i < coast.huts.size(); ++i) {
    const Placement& p = coast.huts[i];
    GameObject* hut = Placed(Numbered("Hut", i), terrain.On(p.at), p.yaw, kPropsLayer);
    hut->transform().SetParent(&huts->transform(), true);
    auto* box = hut->AddComponent<engine::BoxCollider>();
    box->setSize(s);
    box->setCenter({0, s.y * 0.5f, 0});
    models::Joint(hut, "Walls", {}, models::Hut(s));
  }
}

// Shared by trees and palms, whose origin is at the foot of the trunk. The capsule is centred at
// half the height so that it stands on the ground. Only the trunk radius blocks movement, so one
// can walk under the crown.
void BuildTree(GameObject* group, const char* name, size_t i, const Vector3& at, float radius, float height,
               models::ModelPtr model) {
  GameObject* tree = Placed(Numbered(name, i), at, 0, kPropsLayer);
  tree->transform().SetParent(&group->transform(), true);
  auto* trunk = tree->AddComponent<engine::CapsuleCollider>();
  trunk->setRadius(radius);
  trunk->setHeight(height);
  trunk->setCenter({0, height * 0.5f, 0});
  models::Joint(tree, "Trunk", {}, std::move(model));
}

void BuildTrees(const CoastData& coast, const Terrain& terrain) {
  GameObject* trees = CombinedGroup("Trees");
  // Palms get a group of their own, apart from the other trees, because BuildLowEndSwitch looks
  // this one up by name and hands it over as a whole. Renaming it would break that link.
  GameObject* palms = CombinedGroup("Palms");
  for (size_t i = 0; i < coast.trees.size(); ++i)
    BuildTree(trees, "Tree", i, terrain.On(coast.trees[i].at), props::kTreeTrunkRadius, props::kTreeHeight,
              models::Tree(props::kTreeHeight));
  for (size_t i = 0; i < coast.palms.size(); ++i)
    BuildTree(palms, "Palm", i, terrain.On(coast.palms[i].at), props::kPalmTrunkRadius, props::kPalmHeight,
              models::Palm(props::kPalmHeight));
}

void BuildJetties(const CoastData& coast) {
  for (size_t i = 0; i < coast.jetties.size(); ++i) {
    const Jetty& j = coast.jetties[i];
    // zStart must be the larger z, as the jetty runs from the beach towards smaller z. From 30 to
    // 10 the length is 20 and the middle lies at 20.
    const float length = j.zStart - j.zEnd;
    GameObject* jetty = Placed(Numbered("Jetty", i), {j.x, j.deck, (j.zStart + j.zEnd) * 0.5f}, 0);
    jetty->setTag("Land");
    jetty->AddComponent<engine::MeshCombiner>();  // deck and posts: two meshes
    auto* deck = jetty->AddComponent<engine::BoxCollider>();
    deck->setSize({j.width, props::kJettyDeckThickness, length});
    // The object's height is the deck's upper side, so the box hangs half its thickness below it
    // and the walking surface is exactly at j.deck.
    deck->setCenter({0, -props::kJettyDeckThickness * 0.5f, 0});
    models::Joint(jetty, "Deck", {}, models::JettyDeck(j.width, length, props::kJettyDeckThickness));
    GameObject* posts = GameObject::Create("Posts");
    posts->transform().SetParent(&jetty->transform(), false);
    posts->setLayer(kPropsLayer);
    // Places a pair of posts at regular steps from one end. With a length of 20 and a spacing of
    // 5, z takes -10, -5, 0, 5 and 10, giving ten posts. A post is 4 high and centred 2 below the
    // origin, so its top meets the deck's surface.
    for (float z = -length * 0.5f; z <= length * 0.5f; z += props::kJettyPostSpacing)
      for (float x : {-j.width * 0.5f, j.width * 0.5f})
        Part(posts, "Post", MeshShape::Box, {x, -2.0f, z}, {0.25f, 4.0f, 0.25f}, palette::kTrunk);
  }
}

void BuildBoats(const CoastData& coast) {
  const Vector3 s = props::kBoatHull;
  for (size_t i = 0; i < coast.boats.size(); ++i) {
    const Placement& p = coast.boats[i];
    // Boats take their height from the sea, not from the terrain under them.
    GameObject* boat = Placed(Numbered("Boat", i), {p.at.x, coast.seaHeight, p.at.z}, p.yaw, kPropsLayer);
    auto* hull = boat->AddComponent<engine::BoxCollider>();
    hull->setSize(s);
    // The hull sinks by its draft: 2 high with a draft of 0.5 gives a centre at 0.5, so it reaches
    // from 0.5 below the water to 1.5 above. The model is lowered by the same draft to stay in
    // line with the collider.
    hull->setCenter({0, s.y * 0.5f - props::kBoatDraft, 0});
    // Called after the centre is set, because the hull's size and centre are passed on from here.
    MakeBreakable(boat, s, hull->center());
    models::Joint(boat, "Hull", {0, -props::kBoatDraft, 0}, models::Boat(s));
  }
}

void BuildSun(const CoastData& coast) {
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform().setEulerAngles(coast.sunEuler);
  sun->AddComponent<engine::Light>();
  sun->AddComponent<game::QualitySettingsDevice>();
}

// Low-memory devices go without the palms.
void BuildLowEndSwitch() {
  GameObject* go = GameObject::Create("DeviceBasedOptimzation");
  auto* low = go->AddComponent<game::DeviceBasedOptimzation>();
  // Finds the palm group by name, so BuildTrees must have run. If there is no such object, the
  // list stays empty.
  if (GameObject* palms = GameObject::Find("Palms")) low->ObjectsToDisableOnLowEndDevices.emplace_back(palms);
}

}  // namespace

// Most steps only read the level data and the terrain. The exception is the low-memory switch,
// which searches for an object made by BuildTrees and so has to follow it.
void BuildScenery(const CoastData& coast) {
  const Terrain terrain(coast.terrain);
  BuildSun(coast);
  BuildGround(coast, terrain);
  BuildSea(coast, terrain);
  BuildShoreEdge(coast, terrain);
  BuildLandTriggers(coast);
  BuildHuts(coast, terrain);
  BuildTrees(coast, terrain);
  BuildJetties(coast);
  BuildBoats(coast);
  BuildLowEndSwitch();
}

engine::GameObject* BuildMainCamera(const CoastData& coast) {
  GameObject* go = GameObject::Create("Main Camera");
  go->setTag("MainCamera");
  go->transform().setPosition(coast.cameraPosition);
  // The position is set first because LookAt works out its direction from where the camera stands.
  go->transform().LookAt(coast.cameraLookAt);
  auto* camera = go->AddComponent<engine::Camera>();
  camera->farClipPlane = 600.0f;
  camera->backgroundColor = Color::Hex(0x87c5e8);
  camera->clearFlags = engine::Camera::ClearFlags::Skybox;
  go->AddComponent<engine::AudioListener>();
  go->AddComponent<game::SmoothFollow>()->setEnabled(false);  // the player spawn targets it
  return go;
}

engine::GameObject* BuildCutSceneRig(const CoastData& coast) {
  GameObject* rig = GameObject::Create("StartCutsceneCamera");
  // The rig looks along the offset itself, the same value BuildManager stores as cutScenePosition.
  // The offset must not be zero, since a zero vector has no direction.
  rig->transform().setRotation(engine::math::LookRotation(coast.cutSceneOffset));
  auto* camera = rig->AddComponent<engine::Camera>();
  camera->farClipPlane = 300.0f;
  camera->clearFlags = engine::Camera::ClearFlags::Skybox;
  // Left inactive so that its camera does not compete with the main one. The returned pointer is
  // how BuildManager passes the rig to the references.
  rig->SetActive(false);
  return rig;
}

}  // namespace content::level
