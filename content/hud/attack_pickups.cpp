// The level's attack templates and the pickups' places: for each level index a fire point and a
// projectile point a short walk ahead of that level's start point, one to each side, so the
// tutorial's pickups lie where the crocodile first looks.
#include <cmath>
#include <string>

#include "content/hud/hunt_content.h"
#include "content/levels/level_data.h"
#include "content/levels/terrain.h"
#include "engine/core/resources.h"
#include "game/hunting/AttackSpawnManager.h"
#include "game/missions/References.h"

namespace content::hud {
namespace {

constexpr float kAhead = 12.0f;  // metres in front of the start point
constexpr float kAside = 4.0f;   // metres to either side
constexpr float kLift = 0.1f;

engine::Transform* Point(engine::GameObject& parent, const std::string& name, const level::Terrain& terrain,
                         level::XZ at, float yaw) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform().SetParent(&parent.transform(), false);
  go->transform().setPosition(terrain.On(at, kLift));
  go->transform().setEulerAngles({0, yaw, 0});
  return &go->transform();
}

}  // namespace

void SetAttackTemplates(game::References& refs) {
  refs.FireAttack = engine::Resources::Load(kFireAttack);
  refs.attakProjectile = engine::Resources::Load(kProjectile);
  refs.attackEffect = engine::Resources::Load(kAttackLaunch);
}

void AddAttackPickups(engine::GameObject& manager, const level::CoastData& coast, const level::Terrain& terrain) {
  auto* spawner = manager.AddComponent<game::AttackSpawnManager>();
  spawner->fireBallAttack = engine::Resources::Load(kFireBallPickup);
  spawner->bombAttack = engine::Resources::Load(kBombPickup);
  engine::GameObject* parent = engine::GameObject::Create("AttackPickupPoints");
  for (size_t i = 0; i < coast.startPoints.size(); ++i) {
    const level::Placement& start = coast.startPoints[i];
    const float yaw = start.yaw * engine::math::kDeg2Rad;
    const level::XZ forward{std::sin(yaw), std::cos(yaw)};
    const level::XZ right{forward.z, -forward.x};
    auto at = [&](float side) {
      return level::XZ{start.at.x + forward.x * kAhead + right.x * side,
                       start.at.z + forward.z * kAhead + right.z * side};
    };
    const std::string n = std::to_string(i);
    spawner->fireAttackPosition.emplace_back(Point(*parent, "FirePoint " + n, terrain, at(kAside), start.yaw));
    spawner->bombAttackPosition.emplace_back(Point(*parent, "BombPoint " + n, terrain, at(-kAside), start.yaw));
  }
}

}  // namespace content::hud
