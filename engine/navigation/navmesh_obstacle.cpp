/*
 * Registers the obstacle with the navigation system while it is enabled and withdraws it on
 * disable.
 */
#include "engine/navigation/navmesh_obstacle.h"

#include "engine/navigation/navigation_system.h"

namespace engine {

void NavMeshObstacle::OnEnable() { NavigationSystem::Get().AddObstacle(this); }
void NavMeshObstacle::OnDisable() { NavigationSystem::Get().RemoveObstacle(this); }

}  // namespace engine
