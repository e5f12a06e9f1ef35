// The level's scene values on top of the scenery: way-point routes, the 24 start points, the
// NPC groups (inactive until the NPC manager picks them), the activation range, and the manager
// object (named and tagged "Manager") with the level references, the player spawn, the quest
// spawner, the kill race and the camera culling.
#include "content/levels/coast_level.h"

#include "content/collision_layers.h"
#include "content/menus/level_end.h"

#include <cmath>
#include <map>
#include <string>

#include "content/hud/hunt_content.h"
#include "content/levels/coast_life.h"
#include "content/levels/kill_race.h"
#include "content/levels/level_navmesh.h"
#include "content/levels/terrain.h"
#include "content/menus/level_end.h"
#include "content/prefabs/prefabs.h"
#include "content/models/models.h"
#include "content/prefabs/shapes.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/physics/box_collider.h"
#include "game/missions/QuestModeManager.h"
#include "game/missions/References.h"
#include "game/npc/NPCDisableEnableInSpecificRange.h"
#include "game/npc/NPCManager.h"
#include "game/npc/OcclusionController.h"
#include "game/ui/PlayerSpawnManager.h"

namespace content::level {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

constexpr float kStartLift = 0.05f;  // start points sit just above the ground

// The culling controller keeps its own copies of these layer numbers. Objects built here are put
// on kPropsLayer and kNPCLayer, so if either pair drifted apart, culling would act on the wrong
// layer; these asserts stop the build instead.
static_assert(kPropsLayer == game::OcclusionController::kPropsLayer);
static_assert(kNPCLayer == game::OcclusionController::kNPCDetailLayer);

std::string Numbered(const std::string& name, size_t i) { return name + " " + std::to_string(i); }

// The parent is attached before position and yaw are set, so attaching cannot disturb them. The
// parents passed in are plain holders that this code leaves where Create put them. Yaw is in
// degrees.
GameObject* ChildAt(GameObject* parent, std::string name, const Vector3& at, float yaw = 0) {
  GameObject* go = GameObject::Create(std::move(name));
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setPosition(at);
  go->transform().setEulerAngles({0, yaw, 0});
  return go;
}

// Way-point parents by field name; the jet-ski route lies on the sea, the others on the ground.
std::map<std::string, GameObject*> BuildRoutes(const CoastData& coast, const Terrain& terrain) {
  // The map is keyed by the parent's name so that BuildManager can pick routes by field name. If
  // two routes carried the same name, both objects would exist but the map would keep the later
  // one.
  std::map<std::string, GameObject*> parents;
  for (const Route& route : coast.routes) {
    GameObject* parent = GameObject::Create(route.parent);
    const bool sea = route.parent == "JetSkiMovePointsParent";
    for (size_t i = 0; i < route.points.size(); ++i) {
      const XZ p = route.points[i];
      // Points are created in data order and numbered from 0, so child order is path order. A
      // jet-ski point at x 10, z 40 ends at (10, seaHeight, 40); for another route the terrain
      // supplies the height.
      ChildAt(parent, Numbered("Point", i), sea ? Vector3{p.x, coast.seaHeight, p.z} : terrain.On(p));
    }
    parents[route.parent] = parent;
  }
  return parents;
}

// The returned list has the same order and length as coast.startPoints, so an index into one is
// valid for the other. Yaw is passed on, which makes the start point carry a facing as well as a
// place.
std::vector<Ref<GameObject>> BuildStartPoints(const CoastData& coast, const Terrain& terrain) {
  GameObject* parent = GameObject::Create("CrocodileStartPoints");
  std::vector<Ref<GameObject>> points;
  for (size_t i = 0; i < coast.startPoints.size(); ++i) {
    const Placement& p = coast.startPoints[i];
    points.emplace_back(ChildAt(parent, Numbered("StartPoint", i), terrain.On(p.at, kStartLift), p.yaw));
  }
  return points;
}

// Beach umbrellas: level content the player spawn switches on.
std::vector<Ref<GameObject>> BuildSimpleModeData(const CoastData& coast, const Terrain& terrain) {
  std::vector<Ref<GameObject>> content;
  for (size_t i = 0; i < coast.simpleModeData.size(); ++i) {
    GameObject* umbrella = GameObject::Create(Numbered("BeachUmbrella", i));
    umbrella->transform().setPosition(terrain.On(coast.simpleModeData[i].at));
    umbrella->setLayer(kPropsLayer);
    models::Joint(umbrella, "Canopy", {}, models::Umbrella());
    // Switched off only once the canopy is attached. The returned list is what the spawn manager
    // receives as SimpleModeData, and it is the handle by which these inactive objects are
    // reached.
    umbrella->SetActive(false);
    content.emplace_back(umbrella);
  }
  return content;
}

// A pile of bones to find on the way from every fourth start point, off to one side.
void BuildBonePiles(const CoastData& coast, const Terrain& terrain) {
  constexpr float kAhead = 20.0f, kAside = 9.0f;
  GameObject* parent = GameObject::Create("BonePiles");
  // Steps through start indices 0, 4, 8 and so on, so 24 start points give six piles. The pile
  // keeps the start's index in its name: the second one is "BonesPile 4".
  for (size_t i = 0; i < coast.startPoints.size(); i += 4) {
    const Placement& start = coast.startPoints[i];
    const float yaw = start.yaw * engine::math::kDeg2Rad;
    // Yaw 0 looks along +z, so forward is (sin, cos) and right is (cos, -sin) in x and z. With yaw
    // 0 the pile lies at +9 x, +20 z from the start; with yaw 90 it lies at +20 x, -9 z. The angle
    // has to be in radians here, while Euler below takes the original degrees.
    const XZ at{start.at.x + std::sin(yaw) * kAhead + std::cos(yaw) * kAside,
                start.at.z + std::cos(yaw) * kAhead - std::sin(yaw) * kAside};
    GameObject* pile = engine::Instantiate(engine::Resources::Load(kBonesPilePath), terrain.On(at),
                                           engine::math::Euler(0, start.yaw, 0), &parent->transform());
    if (pile) pile->setName(Numbered("BonesPile", i));
  }
}

// Builds one group under a root at the group's centre. The root is made inactive before any member
// is added, so members join a hierarchy that is already switched off. Member positions come from
// their own data and the terrain, not as offsets from the centre.
GameObject* BuildGroup(const NPCGroup& group, const Terrain& terrain) {
  GameObject* root = GameObject::Create(group.name);
  root->transform().setPosition(terrain.On(group.center));
  root->SetActive(false);  // the NPC manager enables the groups the level needs
  for (size_t i = 0; i < group.npcs.size(); ++i) {
    const NPCPlacement& n = group.npcs[i];
    engine::Prefab prefab = engine::Resources::Load(NPCPathFor(n.kind));
    if (!prefab) {
      // A kind without a prefab costs only that one member: it is logged with its group and the
      // loop goes on. The index still advances, so the number in a later member's name matches its
      // place in the data.
      engine::Log::Error("level data: unknown NPC kind '" + n.kind + "' in " + group.name);
      continue;
    }
    GameObject* npc =
        engine::Instantiate(prefab, terrain.On(n.at), engine::math::Euler(0, n.yaw, 0), &root->transform());
    npc->setName(npc->name() + " (" + std::to_string(i) + ")");
  }
  return root;
}

// Works in three steps whose order matters: build the groups, let BuildHostiles add fighters to
// them by name, then hand the roots to the NPC manager. A group absent from the data becomes a
// null reference.
void BuildNPCs(const CoastData& coast, const Terrain& terrain) {
  std::map<std::string, GameObject*> groups;
  for (const NPCGroup& g : coast.npcGroups) groups[g.name] = BuildGroup(g, terrain);
  BuildHostiles(Life(), terrain, groups);  // the fighters join the massacre groups
  auto group = [&](const char* name) -> Ref<GameObject> {
    auto it = groups.find(name);
    return it == groups.end() ? nullptr : it->second;
  };
  auto* manager = GameObject::Create("NPCManager")->AddComponent<game::NPCManager>();
  manager->AnimalsArea1 = group("AnimalsArea1");
  manager->AnimalsArea2 = group("AnimalsArea2");
  manager->HumansArea1 = group("HumansArea1");
  manager->HumansArea2 = group("HumansArea2");
  manager->Level1Human = group("Level1Human");
  manager->AttackAnimalsArea1 = group("AttackAnimalsArea1");
  manager->AttackAnimalsArea2 = group("AttackAnimalsArea2");
  manager->AttackHumansArea1 = group("AttackHumansArea1");
  manager->AttackHumansArea2 = group("AttackHumansArea2");
}

void BuildActivationRange(const CoastData& coast) {
  GameObject* go = GameObject::Create("NPCActivationRange");
  go->setLayer(kPreySensorLayer);
  go->transform().setPosition(coast.activationRange.center);
  auto* box = go->AddComponent<engine::BoxCollider>();
  // A trigger reports overlaps without blocking movement, so characters can pass through the
  // range.
  box->setIsTrigger(true);
  box->setSize(coast.activationRange.size);
  go->AddComponent<game::NPCDisableEnableInSpecificRange>();
}

// Keeps one entry per path in the given order, so positions in the result match positions in the
// data list.
std::vector<engine::Prefab> Templates(const std::vector<std::string>& paths) {
  std::vector<engine::Prefab> out;
  for (const std::string& p : paths) out.push_back(engine::Resources::Load(p));
  return out;
}

// Assembles the manager object. Routes come first because the references point at them, and the
// spawn manager is added before the references, which store a pointer to it. A route name missing
// from the data gives a null reference.
void BuildManager(const CoastData& coast, const Terrain& terrain, GameObject* cutSceneRig) {
  const std::map<std::string, GameObject*> routes = BuildRoutes(coast, terrain);
  auto route = [&](const char* name) -> Ref<GameObject> {
    auto it = routes.find(name);
    return it == routes.end() ? nullptr : it->second;
  };
  GameObject* manager = GameObject::Create("Manager");
  manager->setTag("Manager");

  auto* spawn = manager->AddComponent<game::PlayerSpawnManager>();
  spawn->CrocodilePositionPerLevel = BuildStartPoints(coast, terrain);
  spawn->SimpleModeData = BuildSimpleModeData(coast, terrain);
  spawn->coinChest = engine::Resources::Load(kCoinChestPath);
  BuildBonePiles(coast, terrain);

  auto* refs = manager->AddComponent<game::References>();
  refs->RunningPointsParent = route("RunningPointsParent");
  refs->RunningPointsParent1 = route("RunningPointsParent1");
  refs->AnimalRunningPointsParent = route("AnimalRunningPointsParent");
  refs->AnimalRunningPointsParent1 = route("AnimalRunningPointsParent1");
  refs->JetSkiMovePointsParent = route("JetSkiMovePointsParent");
  // Copied element by element through iterators, which converts the data's number type to the
  // 32-bit type the field holds.
  refs->AreaIndexforQuestMode =
      std::vector<std::int32_t>(coast.areaIndexforQuestMode.begin(), coast.areaIndexforQuestMode.end());
  refs->cutScenePosition = coast.cutSceneOffset;
  refs->startCutsceneObj = cutSceneRig;
  refs->playerSpawnManager = spawn;
  // ---- the hunt: attack templates and the pickups' places (content/hud) ----
  hud::SetAttackTemplates(*refs);
  hud::AddAttackPickups(*manager, coast, terrain);
  // ---- end of the hunt ----

  auto* quests = manager->AddComponent<game::QuestModeManager>();
  quests->humans = Templates(coast.questHumans);
  quests->animals = Templates(coast.questAnimals);
  AddKillRace(*manager, coast, terrain);  // the scoreboard, the rivals and their start objects

  manager->AddComponent<game::OcclusionController>();
  AddLevelEndComponents(*manager);  // the level-end controller, the level timer and the pause
  AddWorldGuard(*manager, coast);
}

}  // namespace

void DefineLayers() {
  engine::LayerMask::Define(kPropsLayer, "Props");
  engine::LayerMask::Define(kNPCLayer, "NPC");
}

// Builds nothing if the level data failed to load. The cut-scene rig must exist before
// BuildManager, which stores it in the references, and the beach life comes last because swimmers
// read the routes from those references as they load. BuildScenery makes its own Terrain from the
// same data, so heights agree across the steps.
void BuildCoastLevel() {
  const CoastData& coast = Coast();
  if (!coast.valid) return;
  const Terrain terrain(coast.terrain);
  BuildCoastNavMesh(coast);
  BuildScenery(coast);
  BuildWorldEdges(coast);
  BuildMainCamera(coast);
  GameObject* rig = BuildCutSceneRig(coast);
  BuildNPCs(coast, terrain);
  BuildActivationRange(coast);
  BuildManager(coast, terrain, rig);
  BuildBeachLife(Life(), terrain, coast.seaHeight);
}

}  // namespace content::level
