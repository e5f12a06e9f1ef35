/*
 * Stateless helpers over a route of object references: the caller owns the route, the current and
 * last indices and the agent, and passes them in. StartInTheSea prepares them, Pick moves the
 * indices on and sends the agent off, and Near tells the caller when to pick again. Route points
 * are looked up through At, so a bad index or a lost object means no new destination and no
 * arrival.
 */
#include "game/npc/SwimRoute.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/missions/References.h"

namespace game::swimroute {
namespace {

// Null for an index outside the route; a reference inside it may also yield null, so callers check
// the result.
const engine::GameObject* At(const Route& route, std::int32_t i) {
  return i >= 0 && i < static_cast<std::int32_t>(route.size()) ? route[static_cast<size_t>(i)].get() : nullptr;
}

void Head(const Route& route, std::int32_t i, engine::NavMeshAgent* agent) {
  if (!agent || !agent->isActiveAndEnabled()) return;
  if (const engine::GameObject* p = At(route, i)) agent->SetDestination(p->transform().position());
}

}  // namespace

Route Choose(std::int32_t path, const Route& own) {
  const References* refs = References::Instance.get();
  if (refs && path == 0) return refs->RunningPoints;
  if (refs && path == 1) return refs->RunningPoints1;
  return own;
}

std::int32_t RandomIndex(const Route& route) {
  return route.empty() ? 0 : engine::Random::Range(0, static_cast<int>(route.size()));
}

void Pick(const Route& route, std::int32_t& current, std::int32_t& last, engine::NavMeshAgent* agent) {
  // Saved before the draw: with current 2 in a route of four, last becomes 2 and the loop draws
  // until it gets 0, 1 or 3.
  last = current;
  const auto count = static_cast<std::int32_t>(route.size());
  // With a single point the loop below could never end once that index equals last.
  if (count <= 1) {
    current = 0;
  } else {
    do current = engine::Random::Range(0, count);
    while (current == last);
  }
  Head(route, current, agent);
}

void HeadBack(const Route& route, std::int32_t last, engine::NavMeshAgent* agent) { Head(route, last, agent); }

void PassUnderShoreEdge(engine::GameObject& npc) {
  engine::GameObject* edge = engine::GameObject::FindWithTag("Water1");
  if (!edge) return;
  for (engine::Collider* ledge : edge->GetComponents<engine::Collider>())
    for (engine::Collider* own : npc.GetComponents<engine::Collider>())
      if (!own->isTrigger()) engine::Physics::IgnoreCollision(ledge, own);
}

void CarryByAgent(engine::GameObject& npc) {
  if (auto* body = npc.GetComponent<engine::Rigidbody>()) {
    body->setUseGravity(false);
    body->setVelocity(engine::Vector3(0.0f));
  }
}

bool Near(const Route& route, std::int32_t index, const engine::Vector3& position, float distance) {
  const engine::GameObject* p = At(route, index);
  return p && engine::math::Distance(p->transform().position(), position) <= distance;
}

void StartInTheSea(engine::GameObject& npc, engine::NavMeshAgent* agent, std::int32_t path, Route& wayPoints,
                   std::int32_t& lastRandomNumber) {
  if (agent) {
    agent->isStopped = true;
    agent->setEnabled(false);
  }
  PassUnderShoreEdge(npc);
  // Choose returns its own copy, so wayPoints can be both the fallback argument and the target.
  wayPoints = Choose(path, wayPoints);
  lastRandomNumber = RandomIndex(wayPoints);
}

}  // namespace game::swimroute
