/*
 * Keeps an agent moving between random points: OnEnable sets the first destination, and Update
 * asks for another when the remaining distance falls below kArrivalDistance. Clearing isMove or
 * grabbing the NPC only stops new choices here; a destination already set is left alone.
 */
#include "game/npc/WanderingAI.h"

#include "engine/core/random.h"
#include "engine/navigation/navmesh.h"
#include "game/npc/NPCDestroyController.h"

namespace game {

engine::Vector3 WanderingAI::RandomNavSphere(const engine::Vector3& origin, float dist, int layermask) {
  const engine::Vector3 random = engine::Random::insideUnitSphere() * dist + origin;
  engine::NavMeshHit hit;
  engine::NavMesh::SamplePosition(random, &hit, dist, layermask);
  return hit.position;
}

void WanderingAI::Start() {
  isOccupied = false;
  __npcDestroyController = GetComponent<NPCDestroyController>();
}

void WanderingAI::OnEnable() {
  // Fetched here and not in Start, because OnEnable runs before Start and HeadSomewhere needs the
  // agent at once.
  agent = GetComponent<engine::NavMeshAgent>();
  if (isMove) HeadSomewhere();
}

void WanderingAI::Update() {
  if (!isMove) return;
  const NPCDestroyController* npc = __npcDestroyController.get();
  if (npc && npc->isGrabbed) return;
  const engine::NavMeshAgent* a = agent.get();
  if (a && a->remainingDistance() < kArrivalDistance) HeadSomewhere();
}

void WanderingAI::HeadSomewhere() {
  if (engine::NavMeshAgent* a = agent.get())
    a->SetDestination(RandomNavSphere(transform().position(), wanderRadius, engine::NavMesh::AllAreas));
}

}  // namespace game
