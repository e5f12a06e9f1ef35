// Bounds: an axis-aligned box in world space (centre and half extents), as renderers report
// theirs for culling. Plain value type; no owner.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};  // half the size on each axis

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }

  static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

  // The world box around this local box after `m` (rotation makes it grow to stay axis-aligned).
  Bounds Transformed(const Matrix4& m) const {
    Vector3 c = Vector3(m * Vector4(center, 1.0f));
    Vector3 e{0.0f};
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * extents[col];
    return {c, e};
  }

  // Squared distance from a point to the box (0 inside).
  float SqrDistance(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    Vector3 q = glm::clamp(p, lo, hi);
    Vector3 d = p - q;
    return glm::dot(d, d);
  }
};

}  // namespace engine
