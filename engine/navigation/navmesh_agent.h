// NavMeshAgent: a body that walks the navigation mesh. While enabled and on the mesh it moves
// along its path and writes its object's transform (mesh point + baseOffset up; rotation turns
// towards the direction of travel). The NavigationSystem moves every agent in AfterUpdate;
// destinations set in Update are planned there the same frame.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/navigation/navmesh.h"

namespace engine {

namespace detail {
// The system's bookkeeping for one agent (no Detour types: plain values).
struct NavAgentState {
  int registryIndex = -1;  // slot in the system's agent list while enabled
  int crowdIndex = -1;     // slot in the crowd; -1 while off the mesh
  bool wantsPath = false;  // a destination is set (kept across re-placement and mesh changes)
  bool pending = false;    // waiting for the planner
  bool hasPath = false;
  bool truncated = false;  // the path stops short of a far target; the crowd extends it
  uint32_t serial = 0;     // bumps on every destination change
  uint32_t targetRef = 0;  // mesh polygon of the destination
  Vector3 target{0.0f};    // destination on the mesh
  Vector3 position{0.0f};  // simulated position on the mesh
  Vector3 velocity{0.0f};
  Vector3 written{0.0f};  // transform position written last, to notice outside moves
  float remaining = std::numeric_limits<float>::infinity();
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  // Crowd parameters as last pushed, so unchanged agents cost no update.
  float pushedSpeed = -1.0f, pushedAcceleration = -1.0f, pushedHeight = -1.0f;
  int pushedFilter = -1;
};
}  // namespace detail

// Off the mesh (no mesh, or no mesh within one agent height and two agent radii of the
// transform) the agent leaves its transform alone, isOnNavMesh is false, velocity is zero,
// remainingDistance is +infinity and SetDestination returns false. It tries to place itself
// again every frame; Warp places it at once.
//
// Moving the transform from outside: a move of up to 2 m slides the agent along the mesh and
// keeps its path (a body pushing it, gravity pulling it: the agent wins); a longer move is a
// teleport: the agent is placed again there and re-plans to its destination.
class NavMeshAgent final : public Component {
 public:
  // Scene values.
  float speed = 3.5f;             // metres per second; top speed along the path
  float angularSpeed = 120.0f;    // degrees per second; turning towards the direction of travel
  float acceleration = 8.0f;      // metres per second squared; used for speeding up and braking
  float stoppingDistance = 0.0f;  // metres; the agent brakes to a hold this far from its path's end
  float baseOffset = 0.0f;        // metres; transform height above the mesh surface
  float radius = 0.5f;            // metres; clearance comes from the mesh build's agent radius
  float height = 2.0f;            // metres
  bool isStopped = false;         // true brakes to a hold on the current path; false resumes it
  bool updatePosition = true;     // false: simulate only; read nextPosition()
  bool updateRotation = true;
  int areaMask = NavMesh::AllAreas;  // areas this agent may walk (NavAreaMask)

  // Plans a path to the mesh point nearest `target` (within NavMesh::kDestinationSearchRadius).
  // False, and nothing changes, when the agent is disabled or off the mesh, the target is not
  // finite, or no mesh point is near it. An unreachable target gives a partial path.
  bool SetDestination(const Vector3& target);
  Vector3 destination() const;  // the destination on the mesh; the agent's position when none
  void ResetPath();             // drops the path; the agent brakes to a hold
  // Moves the agent to the mesh point under `position` at once, dropping its path.
  bool Warp(const Vector3& position);

  bool isOnNavMesh() const { return state_.crowdIndex >= 0; }
  bool pathPending() const { return state_.pending; }
  bool hasPath() const { return state_.hasPath; }
  NavMeshPathStatus pathStatus() const { return state_.status; }
  // Path length left to the end of the path: +infinity while pending or off the mesh, 0 with
  // no path.
  float remainingDistance() const;
  Vector3 velocity() const { return isOnNavMesh() ? state_.velocity : Vector3{0.0f}; }
  Vector3 nextPosition() const;  // the simulated position (mesh point + baseOffset)

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  detail::NavAgentState state_;
};

}  // namespace engine
