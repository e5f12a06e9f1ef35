// The route step that swimmers and hunters share: pick a new point of the route, never the one
// just left (a route of one point keeps index 0 without drawing), and head for it or back to the
// previous one while the agent is active and enabled. The route comes from the level references
// by the `path` choice (0 the first running route, 1 the second, anything else the scene's own).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/navigation/navmesh_agent.h"

namespace game::swimroute {

using Route = std::vector<engine::Ref<engine::GameObject>>;

// The route for a `path` choice; `own` when the choice names neither running route.
Route Choose(std::int32_t path, const Route& own);
std::int32_t RandomIndex(const Route& route);  // 0 for an empty route
void Pick(const Route& route, std::int32_t& current, std::int32_t& last, engine::NavMeshAgent* agent);
void HeadBack(const Route& route, std::int32_t last, engine::NavMeshAgent* agent);
// The shore-edge ledge (tagged "Water1") carries the crocodile out of the sea; a swimming NPC
// must pass under it, so its own colliders ignore the ledge. Call when the NPC is loaded.
void PassUnderShoreEdge(engine::GameObject& npc);
// From the first touch of the sea on, the agent carries the NPC: its body stops falling, or it
// would sink through the ground whenever the agent stands.
void CarryByAgent(engine::GameObject& npc);
// Start-up of an NPC that swims in from the sea: its agent off until the sea carries it, its
// colliders under the shore edge, the route of its `path` choice and a random first point.
void StartInTheSea(engine::GameObject& npc, engine::NavMeshAgent* agent, std::int32_t path, Route& wayPoints,
                   std::int32_t& lastRandomNumber);
// Within `distance` metres of route point `index` (false when the index is outside the route).
bool Near(const Route& route, std::int32_t index, const engine::Vector3& position, float distance);

}  // namespace game::swimroute
