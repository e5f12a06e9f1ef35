// NavMeshObstacle: a box or upright capsule that cuts a hole in the navigation mesh while the
// component is enabled and its object active (widened by the mesh's agent radius, so agent
// centres stay clear of it). Enabling, disabling, moving, turning or resizing it re-carves the
// touched tiles in the next AfterUpdate, before paths are planned. One obstacle can cut at
// most 8 tile layers, so keep obstacles to a few metres across.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class NavMeshObstacleShape { Box, Capsule };

namespace detail {
struct NavObstacleState {
  int registryIndex = -1;
  uint32_t ref = 0;  // tile cache obstacle; 0 when not carved
  Vector3 carvedCenter{0.0f}, carvedExtents{0.0f};
  float carvedYaw = 0.0f;
};
}  // namespace detail

class NavMeshObstacle final : public Component {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  Vector3 center{0.0f};  // local offset of the shape's centre
  Vector3 size{1.0f};    // box: local size, metres (scaled by the object's scale)
  float radius = 0.5f;   // capsule: metres
  float height = 2.0f;   // capsule: metres, full height

  bool carved() const { return state_.ref != 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  detail::NavObstacleState state_;
};

}  // namespace engine
