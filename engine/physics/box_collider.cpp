/*
 * Describes a box to the physics world and requests a rebuild when its size changes.
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::setSize(const Vector3& s) {
  if (s == size_) return;
  size_ = s;
  ShapeChanged();
}

detail::ShapeDesc BoxCollider::shapeDesc() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Box;
  d.size = size_;
  return d;
}

}  // namespace engine
