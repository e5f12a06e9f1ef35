/*
 * Turns simple shape descriptions into triangles appended to one growing mesh. A shape method
 * stores its placement in place_, notes the current vertex count as the base for its indices,
 * pushes vertices and then appends triangles that face outwards. Build passes the finished mesh
 * through Wrap, which measures its bounds, and leaves the builder empty for the next model.
 * Positions, normals and colours must grow in step, because one index addresses all three.
 */
#include "engine/render/model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

Vector4 Rgba(const Color& c, bool skin) { return {c.r, c.g, c.b, skin ? 1.0f : 0.0f}; }

}  // namespace

// Takes a point and normal in the shape's local space and places both with place_, so a shape must
// set place_ before its first call.
uint32_t ModelBuilder::Add(Vector3 p, Vector3 n, Vector4 c) {
  m_.positions.push_back(place_.at + place_.rotation * p);
  float len = glm::length(n);
  // Normals may arrive at any length; a zero one cannot be normalised and becomes plain up,
  // unrotated.
  m_.normals.push_back(len > 0.0f ? place_.rotation * (n / len) : Vector3(0, 1, 0));
  m_.colors.push_back(c);
  return uint32_t(m_.positions.size() - 1);
}

ModelBuilder& ModelBuilder::Ellipsoid(Place p, Vector3 radii, Color c, int slices, int stacks, bool skin) {
  place_ = p;
  Vector4 col = Rgba(c, skin);
  uint32_t base = uint32_t(m_.positions.size());
  for (int j = 0; j <= stacks; ++j) {
    float phi = float(j) / float(stacks) * math::kPi;
    for (int i = 0; i <= slices; ++i) {
      float theta = float(i) / float(slices) * 2.0f * math::kPi;
      Vector3 s{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
      // Dividing by the radii gives the direction of the ellipsoid's normal, so no radius may be
      // zero.
      Add(s * radii, s / radii, col);
    }
  }
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      // Rows hold slices + 1 vertices because the seam column is repeated. With 10 slices, j = 1
      // and i = 2 give a = base + 13 and cc = base + 24.
      uint32_t a = base + uint32_t(j * (slices + 1) + i), b = a + 1, cc = a + uint32_t(slices + 1), d = cc + 1;
      m_.indices.insert(m_.indices.end(), {a, cc, b, b, cc, d});
    }
  return *this;
}

ModelBuilder& ModelBuilder::Box(Place p, Vector3 size, Color c, bool skin) {
  place_ = p;
  Vector4 col = Rgba(c, skin);
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {1.0f, -1.0f}) {
      // u cross v points along the positive axis, so the corners run counter-clockwise for s = 1
      // and need the reversed index order for s = -1. Faces share no vertices, which keeps their
      // normals flat.
      Vector3 n = axes[a] * s, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      uint32_t base = uint32_t(m_.positions.size());
      for (auto [du, dv] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        Add((n + u * du + v * dv) * 0.5f * size, n, col);
      if (s > 0.0f) m_.indices.insert(m_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      else m_.indices.insert(m_.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  return *this;
}

ModelBuilder& ModelBuilder::Loft(Place p, const std::vector<Ring>& rings, Color c, int slices, bool skin,
                                 float flatBottom) {
  if (rings.size() < 2) return *this;
  place_ = p;
  Vector4 col = Rgba(c, skin);
  uint32_t base = uint32_t(m_.positions.size());
  auto at = [&](const Ring& r, float theta) {
    float y = std::sin(theta);
    if (flatBottom > 0.0f && y < 0.0f) y *= 1.0f - flatBottom;  // bellies and jaws sit flatter
    return Vector3{std::cos(theta) * r.halfWidth, r.y + y * r.halfHeight, r.z};
  };
  for (size_t k = 0; k < rings.size(); ++k) {
    const Ring& r = rings[k];
    const Ring& prev = rings[k ? k - 1 : 0];
    const Ring& next = rings[std::min(k + 1, rings.size() - 1)];
    // Change of the mean half size along z between the neighbouring rings, one-sided at the ends.
    // Narrowing from 1 to 0.5 over a length of 2 gives -0.25. Rings must come in ascending z; the
    // 1e-4 avoids dividing by zero when they coincide.
    float slope = (next.halfWidth + next.halfHeight - prev.halfWidth - prev.halfHeight) * 0.5f /
                  std::max(next.z - prev.z, 1e-4f);
    for (int i = 0; i <= slices; ++i) {
      float theta = float(i) / float(slices) * 2.0f * math::kPi;
      Vector3 q = at(r, theta);
      Vector3 n{std::cos(theta) / std::max(r.halfWidth, 1e-4f), std::sin(theta) / std::max(r.halfHeight, 1e-4f), 0};
      n = glm::normalize(n);
      // Set after normalising, so the tilt is relative to a unit outward vector; Add normalises
      // the result again.
      n.z = -slope;
      Add(q, n, col);
    }
  }
  for (size_t k = 0; k + 1 < rings.size(); ++k)
    for (int i = 0; i < slices; ++i) {
      uint32_t a = base + uint32_t(k * size_t(slices + 1) + size_t(i)), b = a + 1, cc = a + uint32_t(slices + 1),
               d = cc + 1;
      m_.indices.insert(m_.indices.end(), {a, b, cc, b, d, cc});
    }
  // Caps: a fan round each end ring's centre.
  for (bool front : {false, true}) {
    const Ring& r = front ? rings.back() : rings.front();
    Vector3 n{0, 0, front ? 1.0f : -1.0f};
    uint32_t centre = Add({0, r.y, r.z}, n, col);
    uint32_t first = uint32_t(m_.positions.size());
    // The rim needs its own vertices for the cap's normal; going through `at` keeps any flattened
    // outline matched to the tube.
    for (int i = 0; i <= slices; ++i) Add(at(r, float(i) / float(slices) * 2.0f * math::kPi), n, col);
    for (int i = 0; i < slices; ++i) {
      uint32_t a = first + uint32_t(i), b = a + 1;
      if (front) m_.indices.insert(m_.indices.end(), {centre, a, b});
      else m_.indices.insert(m_.indices.end(), {centre, b, a});
    }
  }
  return *this;
}

ModelBuilder& ModelBuilder::Cylinder(Place p, float r0, float r1, float length, Color c, int slices, bool skin) {
  // The quarter turn multiplies on the right, so it carries +Z onto +Y before the caller's
  // rotation applies.
  Place turned{p.at, p.rotation * math::AngleAxis(-90.0f, {1, 0, 0})};  // the loft runs along +Z
  return Loft(turned, {{0.0f, r0, r0}, {length, r1, r1}}, c, slices, skin);
}

ModelBuilder& ModelBuilder::Cone(Place p, float radius, float length, Color c, int slices, bool skin) {
  place_ = p;
  Vector4 col = Rgba(c, skin);
  uint32_t tip = Add({0, length, 0}, {0, 1, 0}, col);
  uint32_t first = uint32_t(m_.positions.size());
  for (int i = 0; i <= slices; ++i) {
    float t = float(i) / float(slices) * 2.0f * math::kPi;
    Vector3 d{std::cos(t), 0, std::sin(t)};
    // Perpendicular to the sloping side: for radius 1 and length 3, (3, 1) is at right angles to
    // the edge direction (-1, 3).
    Add(d * radius, d * length + Vector3(0, radius, 0), col);
  }
  for (int i = 0; i < slices; ++i) m_.indices.insert(m_.indices.end(), {tip, first + uint32_t(i) + 1, first + uint32_t(i)});
  return *this;
}

ModelBuilder& ModelBuilder::Leaf(Place p, float length, float width, float droop, Color c) {
  place_ = p;
  Vector4 col = Rgba(c, false);
  constexpr int kSteps = 6;
  uint32_t base = uint32_t(m_.positions.size());
  for (int i = 0; i <= kSteps; ++i) {
    float t = float(i) / float(kSteps);
    float w = width * std::sin(t * math::kPi) * 0.5f + 0.02f;
    float y = -droop * t * t;
    Vector3 n = glm::normalize(Vector3(0, 1, 2.0f * droop * t / std::max(length, 0.01f)));
    Add({-w, y, t * length}, n, col);
    Add({w, y, t * length}, n, col);
  }
  // Both sides: back faces are culled, and a leaf is seen from above and below. The underside
  // has its own vertices so it is lit as an underside.
  uint32_t under = uint32_t(m_.positions.size());
  // These vertices are already placed, so they are copied directly; Add would apply the placement
  // a second time.
  for (uint32_t v = base; v < under; ++v) {
    m_.positions.push_back(m_.positions[v]);
    m_.normals.push_back(-m_.normals[v]);
    m_.colors.push_back(m_.colors[v]);
  }
  for (int i = 0; i < kSteps; ++i) {
    uint32_t a = base + uint32_t(i * 2), u = a - base + under;
    m_.indices.insert(m_.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    m_.indices.insert(m_.indices.end(), {u, u + 1, u + 2, u + 1, u + 3, u + 2});
  }
  return *this;
}

std::shared_ptr<const Model> ModelBuilder::Build() {
  auto out = Wrap(std::move(m_));
  m_ = {};
  return out;
}

std::shared_ptr<const Model> ModelBuilder::Wrap(Model m) {
  // Inverted extremes let the first vertex set both corners; an empty model would keep them, hence
  // the default bounds below.
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Vector3& q : m.positions) {
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  m.bounds = m.positions.empty() ? Bounds{} : Bounds::FromMinMax(lo, hi);
  return std::make_shared<const Model>(std::move(m));
}

}  // namespace engine
