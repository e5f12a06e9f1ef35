// MeshCollider: a static triangle mesh (ground, sea surface, shore edge). The mesh data is
// shared and immutable; the collider keeps it alive. It never joins a rigid body's simulated
// shape: under a Rigidbody it follows the body like a kinematic collider.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

struct TriangleMesh {
  std::vector<Vector3> vertices;  // local space, metres before scale
  std::vector<uint32_t> indices;  // three per triangle, into `vertices`
};

class MeshCollider final : public Collider {
 public:
  const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
  // A mesh with bad indices is refused with a logged error and leaves the collider out of the world.
  void setMesh(std::shared_ptr<const TriangleMesh> mesh);

 protected:
  detail::ShapeDesc shapeDesc() const override;

 private:
  std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
