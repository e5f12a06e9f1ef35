/*
 * Builds the six planes from sums and differences of clip matrix rows, and rejects a box only when
 * it lies wholly outside one plane.
 */
#include "engine/render/frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4& m) {
  // The matrix is indexed column first. Clip space requires -w <= x, which is r3 + r0 >= 0.
  auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f;
  f.planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (auto& p : f.planes_) {
    float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (len > 0.0f) p /= len;
  }
  return f;
}

bool Frustum::IntersectsExcept(const Bounds& b, int skipPlane) const {
  for (int i = 0; i < 6; ++i) {
    if (i == skipPlane) continue;
    const Vector4& p = planes_[static_cast<size_t>(i)];
    // The box corner furthest along the plane's normal.
    float reach = std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
    if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
