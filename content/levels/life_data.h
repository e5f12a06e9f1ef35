// The coast's fighters and beach life as the level data (content/levels/coast_life.json)
// describes them: the hostiles that join the massacre groups with their patrol routes, and the
// swimmers, jet skis, ball games, bird flocks and buoys of the beach. Parsed once from the
// compiled-in document; everything after the parse trusts it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/levels/level_data.h"

namespace content::level {

struct Hostile {
  std::string kind;   // a fighter kind ("ArmedGuard"...)
  XZ at;
  float yaw = 0;      // degrees
  std::string route;  // a patrol route's name; "" for none
  int path = 0;       // swimmers and hunters: 0 the first running route, 1 the second
};

struct HostileGroup {
  std::string group;  // the NPC group it joins ("AttackHumansArea1"...)
  std::vector<Hostile> hostiles;
};

struct Swimmer {
  XZ at;       // over the sea; it falls in
  int path = 0;
};

struct JetSki {
  Placement at;
  int riderPath = 0;  // the route the rider swims to once thrown off
};

struct BallGame {
  XZ first, second;  // the two players, facing each other
};

struct LifeData {
  bool valid = false;
  std::vector<Route> patrolRoutes;  // Route::parent holds the route's name
  std::vector<HostileGroup> hostileGroups;
  std::vector<Swimmer> swimmers;
  std::vector<JetSki> jetSkis;
  std::vector<BallGame> ballGames;
  std::vector<Placement> birdFlocks;
  std::vector<XZ> buoys;

  const Route* FindPatrolRoute(const std::string& name) const;
};

// Parses a life document; on a malformed one logs an error naming the fault and returns data
// with valid = false.
LifeData ParseLife(std::string_view json);
const LifeData& Life();  // the compiled-in document, parsed on first use

}  // namespace content::level
