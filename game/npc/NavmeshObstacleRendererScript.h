// On a renderer object under a prop or NPC: its navigation obstacle carves the mesh only while
// some camera sees the renderer.
#pragma once

#include "engine/core/engine.h"
#include "engine/navigation/navmesh_obstacle.h"

namespace game {

class NavmeshObstacleRendererScript : public engine::Component {
 public:
  engine::Ref<engine::NavMeshObstacle> _navmeshObstacle;

  void Awake() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};

}  // namespace game
