/*
 * Moves the caller's vertices and indices into a shared triangle mesh without copying them and
 * gives that mesh to a new collider on the object.
 */
#include "content/levels/level_colliders.h"

#include <memory>

#include "engine/physics/mesh_collider.h"

namespace content::level {

void AddMeshCollider(engine::GameObject* go, std::vector<engine::Vector3> vertices, std::vector<uint32_t> indices) {
  auto mesh = std::make_shared<engine::TriangleMesh>();
  mesh->vertices = std::move(vertices);
  mesh->indices = std::move(indices);
  go->AddComponent<engine::MeshCollider>()->setMesh(std::move(mesh));
}

}  // namespace content::level
