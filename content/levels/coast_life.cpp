/*
 * Turns the life data into live objects: fighters inside existing NPC groups, and the swimmers,
 * jet skis, ball games, birds and buoys of the beach. For fighters, patrol way-points are built
 * first and kept by route name, then a fighter is created under its group's root and given its
 * swim path and, where the name matches, its patrol points. The caller must therefore have built
 * the groups already. Beach objects go through one placing helper under a common root, and are
 * linked to routes or to each other only after they exist. Both entry points do nothing when the
 * life data is invalid.
 */
#include "content/levels/coast_life.h"

#include <cmath>

#include "content/prefabs/beach_life.h"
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
    // A reference into a std::map stays valid while other entries are added. Routes that share a
    // name append to the same list, and a route without points still gets an empty entry.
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
      // An unknown group name drops that whole set of hostiles, with a log entry, and the next set
      // is still built.
      engine::Log::Error("life data: no NPC group '" + g.group + "'");
      continue;
    }
    GameObject* root = group->second;
    // Read before any hostile is added, so numbering carries on after the members already there.
    // With five children present, the first hostile is named with (5) and the next with (6).
    // Reading it inside the loop would count the new ones twice.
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
      // A route name that is not in the map, such as that of a fighter without a patrol, is no
      // error: the fighter is simply left without way-points.
      if (auto route = routes.find(h.route); route != routes.end()) AssignPatrolRoute(*npc, route->second);
    }
  }
}

namespace {

GameObject* Place(std::string_view prefab, const engine::Vector3& at, float yaw, GameObject* parent, const std::string& name) {
  GameObject* go = engine::Instantiate(engine::Resources::Load(std::string(prefab)), at, engine::math::Euler(0, yaw, 0),
                                       &parent->transform());
  go->setName(name);
  return go;
}

// Yaw is measured from +z towards +x, hence x before z in atan2. From (0, 0) to (5, 0) gives 90
// degrees, and to (0, -5) gives 180. Two equal points give 0.
float YawFacing(XZ from, XZ to) { return std::atan2(to.x - from.x, to.z - from.z) * engine::math::kRad2Deg; }

}  // namespace

void BuildBeachLife(const LifeData& life, const Terrain& terrain, float seaHeight) {
  if (!life.valid) return;
  GameObject* root = GameObject::Create("BeachLife");
  for (size_t i = 0; i < life.swimmers.size(); ++i) {
    const Swimmer& s = life.swimmers[i];
    // Swimmers start a little above the sea surface and drop in, so they do not begin inside its
    // solid collider.
    GameObject* npc = Place(kSwimmer, {s.at.x, seaHeight + kDropHeight, s.at.z}, 0, root, "Swimmer (" + std::to_string(i) + ")");
    ChooseSwimmerRoute(*npc, s.path);
  }
  for (size_t i = 0; i < life.jetSkis.size(); ++i) {
    const JetSki& j = life.jetSkis[i];
    GameObject* ski = Place(kJetSki, {j.at.at.x, seaHeight, j.at.at.z}, j.at.yaw, root, "JetSki " + std::to_string(i));
    // The ski gets its path through the same call as a swimmer, with the rider's path from the
    // data.
    ChooseSwimmerRoute(*ski, j.riderPath);
  }
  for (size_t i = 0; i < life.ballGames.size(); ++i) {
    const BallGame& g = life.ballGames[i];
    const std::string n = std::to_string(i);
    // The two players are turned towards each other by swapping the arguments of YawFacing.
    GameObject* first = Place(kBeachBallPlayer, terrain.On(g.first), YawFacing(g.first, g.second), root, "BeachBallPlayer " + n + "a");
    GameObject* second = Place(kBeachBallPlayer, terrain.On(g.second), YawFacing(g.second, g.first), root, "BeachBallPlayer " + n + "b");
    // The ball starts halfway between the players: (2, 10) and (6, 14) give (4, 12). Its height is
    // taken from the terrain at that middle point, plus 1.6, not averaged from the players'
    // heights.
    const XZ middle{(g.first.x + g.second.x) * 0.5f, (g.first.z + g.second.z) * 0.5f};
    GameObject* ball = Place(kBeachBall, terrain.On(middle, 1.6f), 0, root, "BeachBall " + n);
    // Pairing needs all three objects, so it comes after both players and the ball are placed.
    PairBeachBallPlayers(*ball, *first, *second);
  }
  for (size_t i = 0; i < life.birdFlocks.size(); ++i) {
    const Placement& b = life.birdFlocks[i];
    Place(kBirdFlock, terrain.On(b.at), b.yaw, root, "BirdFlock " + std::to_string(i));
  }
  for (size_t i = 0; i < life.buoys.size(); ++i) {
    const XZ b = life.buoys[i];
    Place(kBuoy, {b.x, seaHeight, b.z}, 0, root, "Buoy " + std::to_string(i));
  }
}

}  // namespace content::level
