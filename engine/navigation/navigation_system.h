// NavigationSystem: moves every enabled NavMeshAgent and re-carves the mesh for changed
// NavMeshObstacles, once a frame in the AfterUpdate stage (see engine.h). It is created and
// registered with the engine the first time navigation is used and lives for the program.
// It owns the Detour crowd and the path planner; agents and obstacles belong to their objects
// and sign in and out as they are enabled and disabled.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

class NavigationSystem final : public System {
 public:
  static NavigationSystem& Get();
  ~NavigationSystem() override;

  int order() const override { return -100; }  // agents move before animation and audio read them
  void AfterUpdate(float dt) override;
  void OnSceneUnloaded() override;  // the mesh belongs to the scene that built it

  int agentCount() const;    // enabled agents
  int onMeshCount() const;   // of those, placed on the mesh
  int pendingPaths() const;  // destinations waiting for the planner

  // Wall-clock seconds of the last AfterUpdate, and of the Detour calls within it (obstacle
  // carving, path searches, the crowd step): the benchmark's measure of our overhead.
  double lastFrameSeconds() const;
  double lastRawSeconds() const;

  // Search steps (polygon expansions) the planner may spend per frame; a search that needs
  // more carries on next frame with its agent still pathPending.
  static constexpr int kPlannerBudget = 8192;

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  friend class NavMesh;
  NavigationSystem();

  void AddAgent(NavMeshAgent* a);
  void RemoveAgent(NavMeshAgent* a);
  bool SetDestination(NavMeshAgent* a, const Vector3& target);
  void ResetPath(NavMeshAgent* a);
  bool Warp(NavMeshAgent* a, const Vector3& position);
  void AddObstacle(NavMeshObstacle* o);
  void RemoveObstacle(NavMeshObstacle* o);
  void MeshChanging();  // before NavMesh replaces or drops the mesh
  void MeshChanged();   // after
  void AreaCostsChanged();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
