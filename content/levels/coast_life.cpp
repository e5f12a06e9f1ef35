#include "content/levels/coast_life.h"

#include "content/prefabs/fighters.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace content::level {
namespace {

using engine::GameObject;
using engine::Ref;

constexpr float kDropHeight = 0.6f;  // metres above the sea surface

std::map<std::string, std::vector<Ref<GameObject>>> BuildPatrolRoutes(const LifeData& life, const Terrain& terrain) {
  std::map<std::string, std::vector<Ref<GameObject>>> routes;
  GameObject* root = GameObject::Create("PatrolRoutes");
  for (const Route& r : life.patrolRoutes) {
    GameObject* parent = GameObject::Create(r.parent);
    parent->transform().SetParent(&root->transform(), false);
    std::vector<Ref<GameObject>>& points = routes[r.parent];
    for (size_t i = 0; i < r.points.size(); ++i) {
      GameObject* p = GameObject::Create("Point " + std::to_string(i));
      p->transform().SetParent(&parent->transform(), false);
      p->transform().setPosition(terrain.On(r.points[i]));
      points.emplace_back(p);
    }
  }
  return routes;
}

}  // namespace

void BuildHostiles(const LifeData& life, const Terrain& terrain, const std::map<std::string, GameObject*>& groups) {
  if (!life.valid) return;
  const auto routes = BuildPatrolRoutes(life, terrain);
  for (const HostileGroup& g : life.hostileGroups) {
    auto group = groups.find(g.group);
    if (group == groups.end()) {
      engine::Log::Error("life data: no NPC group '" + g.group + "'");
      continue;
    }
    GameObject* root = group->second;
    const auto first = static_cast<size_t>(root->transform().childCount());
    for (size_t i = 0; i < g.hostiles.size(); ++i) {
      const Hostile& h = g.hostiles[i];
      engine::Prefab prefab = engine::Resources::Load(FighterPathFor(h.kind));
      if (!prefab) {
        engine::Log::Error("life data: unknown fighter kind '" + h.kind + "' in " + g.group);
        continue;
      }
      // Hunters start in the air over the sea and fall in; the rest stand on the ground.
      const bool sea = h.at.z < terrain.data().shoreZ;
      const engine::Vector3 at = sea ? engine::Vector3(h.at.x, kDropHeight, h.at.z) : terrain.On(h.at);
      GameObject* npc = engine::Instantiate(prefab, at, engine::math::Euler(0, h.yaw, 0), &root->transform());
      ChooseSwimRoute(*npc, h.path);
      npc->setName(npc->name() + " (" + std::to_string(first + i) + ")");
      if (auto route = routes.find(h.route); route != routes.end()) AssignPatrolRoute(*npc, route->second);
    }
  }
}

}  // namespace content::level
