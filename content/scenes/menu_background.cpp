/*
 * Builds the live 3D scene behind the menus from the coast data. The navigation mesh and scenery
 * come first, then the camera mounts, the trigger box and the crocodiles with their prey, and last
 * the existing "MenuCrocodile" is moved to its own spot. Positions are offsets from kHunt or
 * kModelSpot with heights taken from the terrain, so moving a constant moves what is placed around
 * it. BuildMenuScene has to create "MenuCrocodile" beforehand, because it is looked up by name.
 */
#include "content/scenes/menu_background.h"

#include <string>
#include <vector>

#include "content/collision_layers.h"
#include "content/levels/coast_level.h"
#include "content/levels/level_navmesh.h"
#include "content/levels/terrain.h"
#include "content/prefabs/prefabs.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/resources.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "game/competition/AiMenuSpawnManager.h"
#include "game/competition/Competitor.h"
#include "game/competition/MainMenuAssignTarget.h"
#include "game/npc/NPCDisableEnableInSpecificRange.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;
using level::XZ;

// Where the show crocodiles hunt: the beach east of the middle jetty's foot, sea to the south.
constexpr XZ kHunt{10.0f, -42.0f};
// About 50 metres west of the hunt. The main camera stands at x = -9 and looks east, so this spot
// lies behind it.
constexpr XZ kModelSpot{-40.0f, -34.0f};  // the character screen's crocodile, out of the main view
constexpr float kModelYaw = 160.0f;        // degrees: facing the character screen's camera
constexpr float kSpawnRing = 9.0f;         // metres from the hunt's middle to the prey's spawn points
// The number of names sets the number of crocodiles, but position and yaw are chosen by "first or
// not": a third name would land on the second one's spot.
const char* const kShowCrocodiles[] = {"ShowCrocodile 1", "ShowCrocodile 2"};

GameObject* Point(GameObject* parent, std::string name, const Vector3& at, float yaw) {
  GameObject* go = GameObject::Create(std::move(name));
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setPosition(at);
  go->transform().setEulerAngles({0, yaw, 0});
  return go;
}

// Four spawn points around the hunt, facing inwards.
std::vector<GameObject*> SpawnPoints(const level::Terrain& terrain, const char* parentName) {
  GameObject* parent = GameObject::Create(parentName);
  std::vector<GameObject*> points;
  for (int i = 0; i < 4; ++i) {
    // Quarter turns offset by 0.4 rad. Point 0 has sin 0.39 and cos 0.92, so it lies about 3.5
    // east and 8.3 north of the middle; its yaw is 22.9 + 180 = 202.9 degrees, straight back at
    // the centre.
    const float a = engine::math::kPi * 0.5f * static_cast<float>(i) + 0.4f;
    const XZ at{kHunt.x + kSpawnRing * std::sin(a), kHunt.z + kSpawnRing * std::cos(a)};
    points.push_back(Point(parent, "Point " + std::to_string(i), terrain.On(at, 0.05f),
                           a * engine::math::kRad2Deg + 180.0f));
  }
  return points;
}

std::vector<engine::Prefab> Humans() {
  std::vector<engine::Prefab> out;
  for (const std::string& path : HumanNPCPaths()) out.push_back(engine::Resources::Load(path));
  return out;
}

void PlaceCamera(const level::Terrain& terrain) {
  const Vector3 hunt = terrain.On(kHunt);
  GameObject* mainMount = GameObject::Create("MainMenuCameraMount");
  // Along the beach to the east, the sea on the right.
  mainMount->transform().setPosition(hunt + Vector3{-19.0f, 5.5f, -9.0f});
  mainMount->transform().LookAt(hunt + Vector3{3.0f, 0.5f, -3.0f});
  const Vector3 model = terrain.On(kModelSpot);
  GameObject* selectionMount = GameObject::Create("PlayerSelectionCameraMount");
  // The crocodile stands left of the character screen's panel, its whole length in view.
  selectionMount->transform().setPosition(model + Vector3{0.2f, 1.6f, -7.4f});
  // The model is almost straight ahead along +z from the mount, so turning the view 20 degrees
  // towards +x moves it about 21 degrees left of centre.
  selectionMount->transform().setEulerAngles({8, 20, 0});
  GameObject* pivot = GameObject::Create("MenuCameraPivot");
  // The pivot gets no pose of its own, so the camera starts with the main mount's view.
  pivot->transform().SetParent(&mainMount->transform(), false);
  pivot->setTag("MainCamera");
  auto* camera = pivot->AddComponent<engine::Camera>();
  camera->farClipPlane = 600.0f;
  camera->backgroundColor = engine::Color::Hex(0x87c5e8);
  camera->clearFlags = engine::Camera::ClearFlags::Skybox;
  pivot->AddComponent<engine::AudioListener>();
}

// Wakes the show prey as the level's activation range does.
void ActivationRange(const level::Terrain& terrain) {
  GameObject* go = GameObject::Create("NPCActivationRange");
  go->setLayer(kPreySensorLayer);
  go->transform().setPosition(terrain.On(kHunt));
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->setIsTrigger(true);
  // Centred on the hunt, this reaches 80 metres each way along the ground, well past the 9 metre
  // spawn ring.
  box->setSize({160, 40, 160});
  go->AddComponent<game::NPCDisableEnableInSpecificRange>();
}

void ShowCrocodiles(const level::Terrain& terrain) {
  engine::Prefab rival = engine::Resources::Load(kRivalCrocodile);
  // Without the rival prefab there is no show at all: the spawn points and the prey spawner are
  // skipped too.
  if (!rival) return;
  // Both crocodiles share these four points. The spawner below gets a second set of objects at the
  // same places.
  const std::vector<GameObject*> feed = SpawnPoints(terrain, "MenuSpawnPoints");
  for (size_t i = 0; i < std::size(kShowCrocodiles); ++i) {
    // The pair stands at x = 6 and x = 14, three metres south of the middle, each turned 30
    // degrees inwards.
    const XZ at{kHunt.x + (i == 0 ? -4.0f : 4.0f), kHunt.z - 3.0f};
    GameObject* croc = engine::Instantiate(rival, terrain.On(at), engine::math::Euler(0, i == 0 ? 30.0f : -30.0f, 0));
    croc->setName(kShowCrocodiles[i]);
    croc->GetComponent<game::Competitor>()->isMainMenu = true;
    auto* chooser = croc->AddComponent<game::MainMenuAssignTarget>();
    chooser->allNPC = Humans();
    for (GameObject* p : feed) chooser->spawningPointsAndMovementPoints.emplace_back(p);
  }
  auto* spawner = GameObject::Create("AiMenuSpawnManager")->AddComponent<game::AiMenuSpawnManager>();
  const std::vector<engine::Prefab> humans = Humans();
  for (GameObject* p : SpawnPoints(terrain, "AiPositions")) {
    spawner->AiPosition.emplace_back(&p->transform());
    // The list's size before the push serves as a running index, keeping prefab and position lists
    // in step. With three humans the four points get 0, 1, 2, 0.
    spawner->AiPrefebs.push_back(humans[spawner->AiPrefebs.size() % humans.size()]);
  }
}

}  // namespace

void BuildMenuBackground() {
  const level::CoastData& coast = level::Coast();
  // Invalid coast data leaves the scene without background, menu camera or mounts, and
  // "MenuCrocodile" stays where it was created.
  if (!coast.valid) return;
  const level::Terrain terrain(coast.terrain);
  level::BuildCoastNavMesh(coast);
  level::BuildScenery(coast);
  PlaceCamera(terrain);
  ActivationRange(terrain);
  ShowCrocodiles(terrain);
  if (GameObject* model = GameObject::Find("MenuCrocodile")) {
    model->transform().setPosition(terrain.On(kModelSpot));
    model->transform().setEulerAngles({0, kModelYaw, 0});  // head towards the panel, in three-quarter view
  }
}

}  // namespace content
