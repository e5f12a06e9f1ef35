// BoxCollider: an axis-aligned box in its object's local space, scaled with the object.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vector3 size() const { return size_; }  // full size in local units (metres before scale)
  void setSize(const Vector3& s);

 protected:
  detail::ShapeDesc shapeDesc() const override;

 private:
  Vector3 size_{1.0f};
};

}  // namespace engine
