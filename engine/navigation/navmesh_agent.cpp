/*
 * Forwards an agent's path and placement requests to the NavigationSystem and answers position and
 * distance queries from state_; enabling signs the agent in and disabling signs it out.
 */
#include "engine/navigation/navmesh_agent.h"

#include "engine/core/transform.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

bool NavMeshAgent::SetDestination(const Vector3& target) {
  return NavigationSystem::Get().SetDestination(this, target);
}

Vector3 NavMeshAgent::destination() const { return state_.wantsPath ? state_.target : nextPosition(); }

void NavMeshAgent::ResetPath() { NavigationSystem::Get().ResetPath(this); }

bool NavMeshAgent::Warp(const Vector3& position) { return NavigationSystem::Get().Warp(this, position); }

float NavMeshAgent::remainingDistance() const {
  return isOnNavMesh() ? state_.remaining : std::numeric_limits<float>::infinity();
}

Vector3 NavMeshAgent::nextPosition() const {
  if (!isOnNavMesh()) return transform().position();
  // state_.position lies on the mesh surface, so a mesh height of 2 with a baseOffset of 0.5
  // reports 2.5.
  return state_.position + Vector3{0.0f, baseOffset, 0.0f};
}

void NavMeshAgent::OnEnable() { NavigationSystem::Get().AddAgent(this); }
void NavMeshAgent::OnDisable() { NavigationSystem::Get().RemoveAgent(this); }

}  // namespace engine
