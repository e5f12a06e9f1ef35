/*
 * Turns an obstacle's transform and size into the world-space shape to carve, and hands it to the
 * tile cache. SameShape compares against what RememberShape last stored, so if that is done only
 * on carving, slow movement adds up until it passes a tolerance.
 */
#include "engine/navigation/internal/obstacle_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine::nav {
namespace {
constexpr float kMoveTolerance = 0.02f;                  // metres
constexpr float kTurnTolerance = 1.0f * math::kDeg2Rad;  // radians
}  // namespace

ObstacleShape ShapeOf(const NavMeshObstacle& o, const WorldSettings& w) {
  const Transform& t = o.transform();
  const Vector3 scale = glm::abs(t.lossyScale());
  const Vector3 c = t.TransformPoint(o.center);
  ObstacleShape s;
  if (o.shape == NavMeshObstacleShape::Box) {
    const Vector3 f = t.forward();
    s.box = true;
    s.center = c;
    // Size 2, scale 1.5 and agent radius 0.5 give a half extent of 2.0 across.
    s.extents = glm::abs(o.size) * scale * 0.5f + Vector3{w.agentRadius, w.agentClimb, w.agentRadius};
    // Only the heading is kept, as the box stays upright: forward +Z gives 0, +X a quarter turn.
    s.yaw = std::atan2(f.x, f.z);
  } else {
    // A cylinder cannot be oval, so the larger horizontal scale is used to cover both axes.
    const float r = std::fabs(o.radius) * std::max(scale.x, scale.z) + w.agentRadius;
    const float h = std::fabs(o.height) * scale.y + 2.0f * w.agentClimb;
    s.box = false;
    // Detour wants the base: height 2 and climb 0.4 give h 2.8 and a base 1.4 below the centre.
    s.center = c - Vector3{0.0f, h * 0.5f, 0.0f};
    s.extents = {r, h, r};
  }
  return s;
}

bool SameShape(const ObstacleShape& s, const detail::NavObstacleState& carved) {
  return glm::distance(s.center, carved.carvedCenter) <= kMoveTolerance &&
         glm::distance(s.extents, carved.carvedExtents) <= kMoveTolerance &&
         std::fabs(math::DeltaAngle(s.yaw * math::kRad2Deg, carved.carvedYaw * math::kRad2Deg)) * math::kDeg2Rad <=
             kTurnTolerance;
}

void RememberShape(const ObstacleShape& s, detail::NavObstacleState* carved) {
  carved->carvedCenter = s.center;
  carved->carvedExtents = s.extents;
  carved->carvedYaw = s.yaw;
}

dtStatus AddToCache(dtTileCache& cache, const ObstacleShape& s, dtObstacleRef* ref) {
  if (s.box) return cache.addBoxObstacle(F(s.center), F(s.extents), s.yaw, ref);
  return cache.addObstacle(F(s.center), s.extents.x, s.extents.y, ref);
}

}  // namespace engine::nav
