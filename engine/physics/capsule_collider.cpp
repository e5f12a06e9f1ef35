/*
 * Holds a capsule's dimensions and axis, and requests a rebuild through ShapeChanged when one
 * really changes.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::setRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  if (h == height_) return;
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // Clamping precedes the comparison, so 7 becomes 2 and passing it again rebuilds nothing.
  axis = std::clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

detail::ShapeDesc CapsuleCollider::shapeDesc() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Capsule;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}

}  // namespace engine
