/*
 * Holds a collider's shared triangle mesh: a new mesh is checked before it is stored, and
 * ShapeChanged runs only when the stored pointer differs.
 */
#include "engine/physics/mesh_collider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {
bool Valid(const TriangleMesh& m) {
  if (m.indices.size() % 3 != 0) return false;
  return std::all_of(m.indices.begin(), m.indices.end(), [&](uint32_t i) { return i < m.vertices.size(); });
}
}  // namespace

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
  if (mesh && !Valid(*mesh)) {
    Log::Errorf("MeshCollider on '{}': the mesh has indices out of range or a partial triangle; ignored", name());
    mesh = nullptr;
  }
  // Compares pointers, not contents: a refused mesh on a collider that has none ends here, after
  // the log.
  if (mesh == mesh_) return;
  mesh_ = std::move(mesh);
  ShapeChanged();
}

detail::ShapeDesc MeshCollider::shapeDesc() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Mesh;
  return d;
}

}  // namespace engine
