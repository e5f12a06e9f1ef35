// Model: a smooth-shaded triangle mesh with normals and a colour per vertex, as the game's
// procedural models are made. Built once per kind and shared (std::shared_ptr) by every renderer
// that draws it, so the desktop uploads it once and draws all its copies from one buffer.
// A vertex colour's alpha marks skin: 1 wears the renderer's colour scheme, 0 keeps its colour
// (eyes, teeth). Triangles wind counter-clockwise seen from the side their normals face: the
// desktop culls back faces, so thin parts (leaves) carry a second, reversed copy.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {

struct Model {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;  // unit, one per position
  std::vector<Vector4> colors;   // rgb, alpha = skin mask
  std::vector<uint32_t> indices;  // three per triangle
  Bounds bounds;

  size_t vertexCount() const { return positions.size(); }
};

// Adds shapes into one model. Every shape takes a placement (local rotation then offset) and a
// colour; `skin` false keeps the colour under any colour scheme.
class ModelBuilder {
 public:
  struct Place {
    Vector3 at{0.0f};
    Quaternion rotation = math::kIdentity;
  };

  // An ellipsoid with these half axes.
  ModelBuilder& Ellipsoid(Place p, Vector3 radii, Color c, int slices = 10, int stacks = 6, bool skin = true);
  // A box with these edges, flat faces.
  ModelBuilder& Box(Place p, Vector3 size, Color c, bool skin = true);
  // A tube along +Z through rings: each ring is (z, half width, half height, y offset); closed
  // at both ends. Makes snouts, bodies, tails, limbs.
  struct Ring {
    float z, halfWidth, halfHeight, y = 0.0f;
  };
  ModelBuilder& Loft(Place p, const std::vector<Ring>& rings, Color c, int slices = 10, bool skin = true,
                     float flatBottom = 0.0f);
  // A cylinder along +Y from 0 to `length`, radius r0 at the bottom and r1 at the top.
  ModelBuilder& Cylinder(Place p, float r0, float r1, float length, Color c, int slices = 8, bool skin = true);
  // A cone of triangles along +Y (spikes, ridges, horns, leaves' tips).
  ModelBuilder& Cone(Place p, float radius, float length, Color c, int slices = 6, bool skin = true);
  // A flat quad-strip leaf from the origin along +Z, bending down; width at its middle; two-sided.
  ModelBuilder& Leaf(Place p, float length, float width, float droop, Color c);

  std::shared_ptr<const Model> Build();
  // A model made elsewhere, its bounds computed.
  static std::shared_ptr<const Model> Wrap(Model model);

 private:
  uint32_t Add(Vector3 p, Vector3 n, Vector4 c);
  Model m_;
  Place place_;
};

}  // namespace engine
