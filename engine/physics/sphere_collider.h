// SphereCollider: a sphere around `center`; its radius grows with the object's largest scale axis.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }  // local units (metres before scale)
  void setRadius(float r);

 protected:
  detail::ShapeDesc shapeDesc() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
