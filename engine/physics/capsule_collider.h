// CapsuleCollider: a capsule along one local axis; `height` is end to end, caps included.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }  // local units (metres before scale)
  void setRadius(float r);
  float height() const { return height_; }  // end to end; never less than two radii
  void setHeight(float h);
  int direction() const { return direction_; }  // 0 = X, 1 = Y, 2 = Z
  void setDirection(int axis);

 protected:
  detail::ShapeDesc shapeDesc() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
