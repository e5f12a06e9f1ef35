// The map's rim: four invisible walls standing on the square's sides, on land and at sea, and
// the guard that puts back whatever still gets out or sinks through the ground.
#include "content/levels/coast_level.h"

#include <algorithm>

#include "content/levels/terrain.h"
#include "engine/physics/box_collider.h"
#include "game/core/WorldGuard.h"

namespace content::level {
namespace {

using engine::GameObject;

constexpr float kWallThickness = 4.0f;  // metres: thick enough that nothing steps through in a frame
constexpr float kWallLow = -40.0f, kWallHigh = 60.0f;

void Wall(GameObject* parent, const char* name, const engine::Vector3& at, const engine::Vector3& size) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setPosition(at);
  go->AddComponent<engine::BoxCollider>()->setSize(size);
}

}  // namespace

void BuildWorldEdges(const CoastData& coast) {
  const float half = Terrain(coast.terrain).half();
  const float mid = half + kWallThickness * 0.5f, y = (kWallLow + kWallHigh) * 0.5f, tall = kWallHigh - kWallLow;
  const float span = 2.0f * (half + kWallThickness);
  GameObject* edges = GameObject::Create("WorldEdges");
  Wall(edges, "NorthEdge", {0, y, mid}, {span, tall, kWallThickness});
  Wall(edges, "SouthEdge", {0, y, -mid}, {span, tall, kWallThickness});
  Wall(edges, "EastEdge", {mid, y, 0}, {kWallThickness, tall, span});
  Wall(edges, "WestEdge", {-mid, y, 0}, {kWallThickness, tall, span});
}

void AddWorldGuard(GameObject& manager, const CoastData& coast) {
  const Terrain terrain(coast.terrain);
  auto* guard = manager.AddComponent<game::WorldGuard>();
  guard->halfSize = terrain.half();
  const float sea = coast.seaHeight, seaEndZ = coast.terrain.shoreZ + coast.seaOverlap;
  guard->surfaceHeight = [terrain, sea, seaEndZ](float x, float z) {
    const float ground = terrain.HeightAt(x, z);
    return z <= seaEndZ ? std::max(ground, sea) : ground;
  };
}

}  // namespace content::level
