/*
 * Describes a sphere to the physics code and reports a changed radius; setting the same value does
 * nothing.
 */
#include "engine/physics/sphere_collider.h"

namespace engine {

void SphereCollider::setRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

detail::ShapeDesc SphereCollider::shapeDesc() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Sphere;
  d.radius = radius_;
  return d;
}

}  // namespace engine
