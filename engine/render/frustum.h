// Frustum: the six planes of a camera's view volume, taken from its view-projection matrix,
// and box tests against them. Used by visibility (headless) and by the GL renderer alike.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/core/bounds.h"

namespace engine {

class Frustum {
 public:
  enum Plane { kLeft, kRight, kBottom, kTop, kNear, kFar };

  // From a clip matrix with OpenGL depth (-w..w), the engine's convention.
  static Frustum FromMatrix(const Matrix4& viewProjection);

  // A box touching the volume counts as inside (the test is conservative at the corners).
  bool Intersects(const Bounds& b) const { return IntersectsExcept(b, -1); }
  // The same, ignoring one plane (the far plane when a layer has its own cull distance).
  bool IntersectsExcept(const Bounds& b, int skipPlane) const;

  const Vector4& plane(int i) const { return planes_[static_cast<size_t>(i)]; }

 private:
  std::array<Vector4, 6> planes_{};  // xyz inward normal, w offset: dot(n, p) + w >= 0 inside
};

}  // namespace engine
