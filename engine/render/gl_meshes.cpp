/*
 * Builds vertices and indices for the renderers' shapes and keeps them in GL buffers, so that a
 * mesh is built again only when its source changes. MeshCache::For picks the cached mesh for a
 * renderer's shape and, if needed, runs a builder and passes the result to GpuMesh::Upload. Upload
 * groups the triangles by ground cell through ChunkByCell, then fills the buffers. The builders
 * share one vertex layout, written by Push. Init must run before For can give a usable box, sphere
 * or plane, and Prune drops meshes whose model or renderer is gone. Uploading and releasing need a
 * current GL context.
 */
#include "engine/render/gl_meshes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace engine::gl {
namespace {

// Position 3, normal 3, colour 4. Push, the attribute offsets in Upload and the position lookup in
// ChunkByCell all rely on this order.
constexpr int kStride = 10;  // floats per vertex

void Push(MeshData& m, Vector3 p, Vector3 n, Vector4 c = Vector4(1.0f)) {
  m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
}

uint32_t VertexCount(const MeshData& m) { return uint32_t(m.vertices.size() / kStride); }

// A grid of (stacks+1) x (slices+1) vertices made by `at(u, v)` into quads.
template <class F>
void Grid(MeshData& m, int slices, int stacks, F&& at) {
  // Counting from the vertices already present lets a grid be added to a mesh that is not empty.
  uint32_t base = VertexCount(m);
  for (int j = 0; j <= stacks; ++j)
    for (int i = 0; i <= slices; ++i) {
      auto [p, n] = at(float(i) / float(slices), float(j) / float(stacks));
      Push(m, p, n);
    }
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      // a and b are neighbours in one row, c and d the same columns in the next. With 4 slices a
      // row has 5 vertices, so j = 1, i = 2 gives a = 7, b = 8, c = 12, d = 13.
      uint32_t a = base + uint32_t(j * (slices + 1) + i), b = a + 1;
      uint32_t c = a + uint32_t(slices + 1), d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
}

}  // namespace

MeshData BuildBox() {
  MeshData m;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {1.0f, -1.0f}) {
      Vector3 n = axes[a] * s;
      Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      // Each face gets its own four vertices, since a corner shared by three faces could hold only
      // one of their normals.
      uint32_t base = VertexCount(m);
      for (auto [du, dv] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        Push(m, (n + u * du + v * dv) * 0.5f, n);
      // u x v points along the positive axis, so the negative face swaps two corners; both then
      // wind counter-clockwise seen from outside.
      if (s > 0.0f) m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      else m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  return m;
}

// Diameter 1, from the bottom pole at v = 0 to the top at v = 1. The first and last columns lie on
// the same line, at angles 0 and 2 pi.
MeshData BuildSphere(int slices, int stacks) {
  MeshData m;
  Grid(m, slices, stacks, [](float u, float v) {
    float theta = u * 2.0f * math::kPi, phi = v * math::kPi;
    Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
    return std::pair{n * 0.5f, n};
  });
  return m;
}

MeshData BuildCapsule(float radius, float height, int slices, int stacks) {
  MeshData m;
  // `height` includes the caps: radius 0.5 and height 2 put the cap centres at -0.5 and 0.5 and
  // the ends at -1 and 1. A height below twice the radius gives a sphere.
  float half = std::max(0.0f, height * 0.5f - radius);
  // Two hemispheres joined by the cylinder between their equators (one grid, the middle
  // row doubled to the other centre).
  int rows = stacks * 2 + 1;
  Grid(m, slices, rows, [&](float u, float v) {
    float theta = u * 2.0f * math::kPi;
    // v was made as row / rows, so rounding recovers the exact row number.
    int row = int(std::lround(v * float(rows)));
    bool top = row > stacks;
    // With stacks = 8, rows 8 and 9 both give phi = pi / 2, the first around the lower centre and
    // the second around the upper; the quads between them are the cylinder.
    float phi = float(top ? row - 1 : row) / float(stacks * 2) * math::kPi;
    Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
    Vector3 c{0.0f, top ? half : -half, 0.0f};
    return std::pair{c + n * radius, n};
  });
  return m;
}

MeshData BuildPlane() {
  MeshData m;
  for (auto [x, z] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
    Push(m, {x, 0.0f, z}, {0, 1, 0});
  // Counter-clockwise seen from above, to agree with the upward normal.
  m.indices = {0, 2, 1, 0, 3, 2};
  return m;
}

// An invalid field gives an empty mesh, for which MeshCache::For returns null.
MeshData BuildHeightField(const HeightField& f) {
  MeshData m;
  if (!f.valid()) return m;
  auto h = [&](int c, int r) {
    // Neighbours past the border repeat the border's height, so the slopes below never read
    // outside the array.
    c = std::clamp(c, 0, f.columns - 1);
    r = std::clamp(r, 0, f.rows - 1);
    return f.heights[size_t(r) * size_t(f.columns) + size_t(c)];
  };
  Grid(m, f.columns - 1, f.rows - 1, [&](float u, float v) {
    int c = int(std::lround(u * float(f.columns - 1))), r = int(std::lround(v * float(f.rows - 1)));
    // Heights 1 and 3 on either side with cell size 1 give dx = 1, so the normal leans towards -x,
    // away from the climb.
    float dx = (h(c + 1, r) - h(c - 1, r)) / (2.0f * f.cellSize);
    float dz = (h(c, r + 1) - h(c, r - 1)) / (2.0f * f.cellSize);
    Vector3 n = glm::normalize(Vector3(-dx, 1.0f, -dz));
    return std::pair{Vector3(float(c) * f.cellSize, h(c, r), float(r) * f.cellSize), n};
  });
  return m;
}

MeshData BuildTriangleMesh(const TriangleMesh& mesh) {
  MeshData m;
  std::vector<Vector3> normals(mesh.vertices.size(), Vector3(0.0f));
  size_t n = mesh.vertices.size();
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // A triangle with an index out of range is dropped, but the vertices all stay, so the other
    // indices still fit.
    if (a >= n || b >= n || c >= n) continue;
    // Area-weighted, so small slivers do not bend the shading.
    Vector3 fn = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    // The cross product's length is twice the triangle's area, so adding it without normalising
    // does the weighting.
    normals[a] += fn;
    normals[b] += fn;
    normals[c] += fn;
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  for (size_t i = 0; i < n; ++i) {
    float len = glm::length(normals[i]);
    // A vertex that no triangle uses, or whose normals cancel out, points up instead of dividing
    // by zero.
    Push(m, mesh.vertices[i], len > 0.0f ? normals[i] / len : Vector3(0, 1, 0));
  }
  return m;
}

// Vertices beyond the end of the normals or colours get an upward normal or white. Triangles with
// an index out of range are left out, as is an incomplete one at the end.
MeshData BuildModel(const Model& model) {
  MeshData m;
  m.vertices.reserve(model.vertexCount() * kStride);
  for (size_t i = 0; i < model.vertexCount(); ++i)
    Push(m, model.positions[i], i < model.normals.size() ? model.normals[i] : Vector3(0, 1, 0),
         i < model.colors.size() ? model.colors[i] : Vector4(1.0f));
  uint32_t n = uint32_t(model.vertexCount());
  for (size_t i = 0; i + 2 < model.indices.size(); i += 3)
    if (model.indices[i] < n && model.indices[i + 1] < n && model.indices[i + 2] < n)
      m.indices.insert(m.indices.end(), {model.indices[i], model.indices[i + 1], model.indices[i + 2]});
  return m;
}

// Reorders data.indices so that each cell's triangles lie together, and returns one index range
// with bounds per filled cell. The vertices do not move.
std::vector<GpuMesh::Chunk> ChunkByCell(MeshData& data) {
  constexpr size_t kChunkTriangles = 2048;  // smaller meshes stay whole
  constexpr float kCell = 24.0f;            // metres
  const size_t triangles = data.indices.size() / 3;
  auto at = [&](uint32_t i) { return Vector3(data.vertices[i * kStride], data.vertices[i * kStride + 1], data.vertices[i * kStride + 2]); };
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  // Measured through the indices, so that vertices no triangle uses do not stretch the bounds.
  for (uint32_t i : data.indices) {
    lo = glm::min(lo, at(i));
    hi = glm::max(hi, at(i));
  }
  if (triangles == 0) return {};
  // A mesh 50 m wide gets ceil(50 / 24) = 3 columns; one without width still gets 1.
  const int columns = std::max(1, int(std::ceil((hi.x - lo.x) / kCell)));
  const int rows = std::max(1, int(std::ceil((hi.z - lo.z) / kCell)));
  if (triangles < kChunkTriangles || columns * rows == 1)
    return {GpuMesh::Chunk{0, GLsizei(data.indices.size()), Bounds::FromMinMax(lo, hi)}};

  // Each triangle goes to the cell of its centre; cells keep their triangles in order.
  std::vector<int> cellOf(triangles);
  std::vector<size_t> perCell(size_t(columns * rows) + 1, 0);
  for (size_t t = 0; t < triangles; ++t) {
    Vector3 c = (at(data.indices[t * 3]) + at(data.indices[t * 3 + 1]) + at(data.indices[t * 3 + 2])) / 3.0f;
    // The clamp catches centres on the far edge: at 48 m in a 48 m wide mesh the division gives 2,
    // but the columns are 0 and 1.
    int cx = std::clamp(int((c.x - lo.x) / kCell), 0, columns - 1), cz = std::clamp(int((c.z - lo.z) / kCell), 0, rows - 1);
    cellOf[t] = cz * columns + cx;
    // Counted one slot late, so that the running sum below turns counts into starts.
    ++perCell[size_t(cellOf[t]) + 1];
  }
  // Counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5: cell c holds triangles
  // perCell[c] up to, not including, perCell[c + 1].
  for (size_t i = 1; i < perCell.size(); ++i) perCell[i] += perCell[i - 1];
  std::vector<uint32_t> sorted(data.indices.size());
  std::vector<size_t> next(perCell.begin(), perCell.end() - 1);
  for (size_t t = 0; t < triangles; ++t) {
    size_t to = next[size_t(cellOf[t])]++ * 3;
    std::copy_n(data.indices.begin() + std::ptrdiff_t(t * 3), 3, sorted.begin() + std::ptrdiff_t(to));
  }
  data.indices = std::move(sorted);
  std::vector<GpuMesh::Chunk> chunks;
  for (size_t c = 0; c + 1 < perCell.size(); ++c) {
    if (perCell[c] == perCell[c + 1]) continue;
    Vector3 clo(std::numeric_limits<float>::max()), chi(-std::numeric_limits<float>::max());
    // The bounds come from the vertices and not the cell, because a triangle may reach past the
    // cell that holds its centre.
    for (size_t i = perCell[c] * 3; i < perCell[c + 1] * 3; ++i) {
      clo = glm::min(clo, at(data.indices[i]));
      chi = glm::max(chi, at(data.indices[i]));
    }
    chunks.push_back({GLsizei(perCell[c] * 3), GLsizei((perCell[c + 1] - perCell[c]) * 3), Bounds::FromMinMax(clo, chi)});
  }
  return chunks;
}

void GpuMesh::Upload(MeshData data) {
  // Must come before the index upload below, since the chunks refer to the new order.
  chunks = ChunkByCell(data);
  if (!vao) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
  }
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(float)), data.vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is stored in the vertex array, so the vertex array has to be bound
  // already.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  count = GLsizei(data.indices.size());
}

// Can be called again without harm. Setting vao to 0 also makes For rebuild the mesh when it is
// next asked for.
void GpuMesh::Release() {
  if (vao) {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
  vao = vbo = ebo = 0;
  count = 0;
  chunks.clear();
}

void MeshCache::Init() {
  box_.Upload(BuildBox());
  sphere_.Upload(BuildSphere(32, 16));
  plane_.Upload(BuildPlane());
}

void MeshCache::Release() {
  box_.Release();
  sphere_.Release();
  plane_.Release();
  for (auto& [k, m] : capsules_) m.Release();
  for (auto& [k, m] : data_) m.Release();
  for (auto& [k, m] : models_) m.mesh.Release();
  capsules_.clear();
  data_.clear();
  models_.clear();
}

// Null means there is nothing to draw. The mesh stays the cache's own and may be released by Prune
// or Release.
const GpuMesh* MeshCache::For(const MeshRenderer& r) {
  switch (r.shape) {
    case MeshShape::Box: return &box_;
    case MeshShape::Sphere: return &sphere_;
    case MeshShape::Plane: return &plane_;
    case MeshShape::Capsule: {
      // Sizes are keyed in thousandths: radii 0.5 and 0.5004 both give 500 and share a mesh. It is
      // built from the rounded key, so it does not matter which came first.
      std::pair<int, int> key{int(std::lround(std::abs(r.radius) * 1000.0f)), int(std::lround(std::abs(r.height) * 1000.0f))};
      auto [it, fresh] = capsules_.try_emplace(key);
      if (fresh) it->second.Upload(BuildCapsule(float(key.first) / 1000.0f, float(key.second) / 1000.0f, 24, 8));
      return &it->second;
    }
    case MeshShape::Model: {
      const std::shared_ptr<const Model>& model = r.model();
      if (!model) return nullptr;
      SharedModel& entry = models_[model.get()];
      if (entry.model.expired() || !entry.mesh.vao) {  // new, or a new model at a freed address
        entry.model = model;
        entry.mesh.Upload(BuildModel(*model));
      }
      return entry.mesh.count ? &entry.mesh : nullptr;
    }
    case MeshShape::HeightField:
    case MeshShape::TriangleMesh: {
      bool field = r.shape == MeshShape::HeightField;
      // Version 5 becomes 11 for a height field and 10 for a triangle mesh.
      uint64_t version = r.meshVersion() * 2 + (field ? 1 : 0);  // a change of shape rebuilds too
      GpuMesh& m = data_[r.GetInstanceID()];
      if (!m.vao || m.version != version) {
        m.Upload(field ? BuildHeightField(r.heightField()) : BuildTriangleMesh(r.mesh()));
        m.version = version;
      }
      return m.count ? &m : nullptr;
    }
  }
  return nullptr;
}

// Capsules are not pruned; they stay until Release.
void MeshCache::Prune() {
  for (auto it = models_.begin(); it != models_.end();) {
    if (it->second.model.expired()) {
      // Released before the entry is erased, while the GL names are still known.
      it->second.mesh.Release();
      it = models_.erase(it);
    } else {
      ++it;
    }
  }
  std::set<int64_t> live;
  for (const MeshRenderer* r : MeshRenderer::All()) live.insert(r->GetInstanceID());
  for (auto it = data_.begin(); it != data_.end();) {
    if (live.count(it->first)) {
      ++it;
    } else {
      it->second.Release();
      it = data_.erase(it);
    }
  }
}

}  // namespace engine::gl
