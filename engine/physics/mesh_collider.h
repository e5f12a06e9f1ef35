// MeshCollider: a static triangle mesh (ground, sea surface, shore edge). The mesh data is
// shared and immutable; the collider keeps it alive. It never joins a rigid body's simulated
// shape: under a Rigidbody it follows the body like a kinematic collider.
#pragma once

#include "engine/core/triangle_mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {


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
