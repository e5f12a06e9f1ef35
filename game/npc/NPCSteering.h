// Small steps the NPC brains share: the arrival distance of an agent (+infinity while its path
// is being planned) and the capped turn towards a point.
#pragma once

#include <limits>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/navigation/navmesh_agent.h"

namespace game::steering {

inline float Remaining(const engine::NavMeshAgent& agent) {
  return agent.pathPending() ? std::numeric_limits<float>::infinity() : agent.remainingDistance();
}

// Turns `t` from its rotation towards the look along (target - position) by at most maxDegrees.
inline void TurnTowards(engine::Transform& t, const engine::Vector3& target, float maxDegrees) {
  const engine::Vector3 along = target - t.position();
  if (engine::math::SqrMagnitude(along) < engine::math::kEpsilon) return;
  t.setRotation(engine::math::RotateTowards(t.rotation(), engine::math::LookRotation(along), maxDegrees));
}

}  // namespace game::steering
