/*
 * Caches the obstacle once in Awake, and each visibility event then switches that component on or
 * off; with no obstacle found the events do nothing.
 */
#include "game/npc/NavmeshObstacleRendererScript.h"

namespace game {

void NavmeshObstacleRendererScript::Awake() { _navmeshObstacle = GetComponentInParent<engine::NavMeshObstacle>(); }

void NavmeshObstacleRendererScript::OnBecameVisible() {
  if (engine::NavMeshObstacle* o = _navmeshObstacle.get()) o->setEnabled(true);
}

void NavmeshObstacleRendererScript::OnBecameInvisible() {
  if (engine::NavMeshObstacle* o = _navmeshObstacle.get()) o->setEnabled(false);
}

}  // namespace game
