// The coast's ground as a height function of x and z: sea floor, beach slope, inland hills.
// The collider, the renderers and the navigation mesh all sample the same grid, so what the
// crocodile stands on is what the NPCs walk on and what the desktop draws.
#pragma once

#include <cstdint>
#include <vector>

#include "content/levels/level_data.h"
#include "engine/core/math.h"

namespace content::level {

// A rectangle of height samples: `columns` along +X, `rows` along +Z, `cell` metres apart,
// from (originX, originZ). heights[row * columns + column].
struct HeightGrid {
  float originX = 0, originZ = 0, cell = 1;
  int columns = 0, rows = 0;
  std::vector<float> heights;

  engine::Vector3 Vertex(int column, int row) const;
  // Two triangles per cell, wound upwards (counter-clockwise seen from above).
  void Triangles(std::vector<engine::Vector3>& vertices, std::vector<uint32_t>& indices) const;
};

class Terrain {
 public:
  explicit Terrain(const TerrainData& data) : d_(data) {}

  // Ground height in metres at a point; the sea floor is below 0.
  float HeightAt(float x, float z) const;
  float HeightAt(XZ p) const { return HeightAt(p.x, p.z); }
  engine::Vector3 On(XZ p, float lift = 0.0f) const { return {p.x, HeightAt(p) + lift, p.z}; }

  float half() const { return d_.size * 0.5f; }
  const TerrainData& data() const { return d_; }

  // The full width of the map between two depths along z, snapped outward to whole cells.
  HeightGrid Sample(float zFrom, float zTo) const;

 private:
  TerrainData d_;
};

}  // namespace content::level
