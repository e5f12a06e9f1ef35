// PathPlanner: full A* searches to agents' destinations under a per-frame budget, written
// straight into the agents' crowd corridors (the crowd's own queue does a few dozen search
// steps a frame for all agents, far too few for a coast full of walkers). One search runs at
// a time, sliced; requests wait in arrival order. Owned by the NavigationSystem.
#pragma once

#include <DetourNavMeshQuery.h>

#include <deque>

#include "engine/navigation/internal/crowd.h"
#include "engine/navigation/internal/nav_world.h"
#include "engine/navigation/navmesh_agent.h"

namespace engine::nav {

class PathPlanner {
 public:
  // A crowd corridor holds at most this many polygons (the crowd's limit less one).
  static constexpr int kMaxPath = 255;

  PathPlanner() = default;
  ~PathPlanner();
  PathPlanner(const PathPlanner&) = delete;
  PathPlanner& operator=(const PathPlanner&) = delete;

  bool Init(const dtNavMesh* mesh);
  void Enqueue(detail::NavAgentState* agent);  // marks it pending; no-op when already queued
  void Cancel(detail::NavAgentState* agent);   // clears pending
  void Clear();
  // The mesh changed under a running search: run it again from the start.
  void RestartActive();
  int queued() const { return static_cast<int>(queue_.size()) + (active_ ? 1 : 0); }

  // Runs searches for up to `budget` polygon expansions.
  void Update(int budget, Crowd& crowd, const NavWorld& world);

 private:
  bool Begin(Crowd& crowd, const NavWorld& world);
  void Finish(Crowd& crowd);
  void Drop(detail::NavAgentState* agent, Crowd& crowd);

  dtNavMeshQuery* query_ = nullptr;
  std::deque<detail::NavAgentState*> queue_;
  detail::NavAgentState* active_ = nullptr;
  uint32_t activeSerial_ = 0;
  dtPolyRef path_[kMaxPath] = {};
};

}  // namespace engine::nav
