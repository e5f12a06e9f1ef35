/*
 * Computes ground height from x and z in three bands (sea floor, beach, hills) and samples it into
 * grids that can be turned into triangles. Sample calls HeightAt for each grid point, and
 * Triangles appends the result to the caller's lists.
 */
#include "content/levels/terrain.h"

#include <algorithm>
#include <cmath>

namespace content::level {

engine::Vector3 HeightGrid::Vertex(int column, int row) const {
  return {originX + float(column) * cell, heights[size_t(row) * size_t(columns) + size_t(column)],
          originZ + float(row) * cell};
}

void HeightGrid::Triangles(std::vector<engine::Vector3>& vertices, std::vector<uint32_t>& indices) const {
  // Indices start after the vertices already in the list, so several meshes can share one buffer.
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) vertices.push_back(Vertex(c, r));
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      // With 3 columns and base 0, the first cell has corners 0, 1, 3, 4 and gives triangles 0,3,1
      // and 1,3,4.
      const uint32_t a = base + uint32_t(r * columns + c), b = a + 1;
      const uint32_t d = a + uint32_t(columns), e = d + 1;
      indices.insert(indices.end(), {a, d, b, b, d, e});
    }
}

float Terrain::HeightAt(float x, float z) const {
  if (z <= d_.shoreZ) return std::max(d_.seabedDepth, (z - d_.shoreZ) * d_.seabedSlope);
  // No zero division: equal shore and beach-top depths never get past the line above.
  if (z <= d_.beachTopZ) return d_.inlandHeight * (z - d_.shoreZ) / (d_.beachTopZ - d_.shoreZ);
  // Hills rise gently behind the beach so its top edge stays straight.
  const float t = std::min(1.0f, (z - d_.beachTopZ) / 20.0f);
  // Smoothstep: the hills start and reach full strength without a kink.
  const float ease = t * t * (3.0f - 2.0f * t);
  return d_.inlandHeight + d_.hillAmplitude * ease * std::sin(x / 23.0f) * std::sin((z - d_.beachTopZ) / 19.0f);
}

HeightGrid Terrain::Sample(float zFrom, float zTo) const {
  HeightGrid g;
  g.cell = d_.cell;
  g.originX = -half();
  // With size 300 and cell 2, zFrom -61 gives row 44, so the grid starts at -62.
  const float first = std::floor((std::max(zFrom, -half()) + half()) / d_.cell);
  const float last = std::ceil((std::min(zTo, half()) + half()) / d_.cell);
  g.originZ = -half() + first * d_.cell;
  g.columns = static_cast<int>(std::lround(d_.size / d_.cell)) + 1;
  g.rows = static_cast<int>(last - first) + 1;
  g.heights.resize(size_t(g.columns) * size_t(g.rows));
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.columns; ++c)
      g.heights[size_t(r) * size_t(g.columns) + size_t(c)] =
          HeightAt(g.originX + float(c) * g.cell, g.originZ + float(r) * g.cell);
  return g;
}

}  // namespace content::level
