/*
 * Makes one child object with a mesh renderer per call and returns the renderer for further
 * adjustment.
 */
#include "content/prefabs/shapes.h"

namespace content::shapes {

engine::MeshRenderer* Part(engine::GameObject* parent, std::string name, MeshShape shape, Vector3 localPosition,
                           Vector3 size, Color color) {
  engine::GameObject* go = engine::GameObject::Create(std::move(name));
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setLocalPosition(localPosition);
  go->setLayer(parent->layer());
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->shape = shape;
  r->color = color;
  // Spheres and capsules take a radius, half the given diameter: size.x of 0.9 becomes 0.45. Other
  // shapes take `size` whole.
  switch (shape) {
    case MeshShape::Sphere:
      r->radius = size.x * 0.5f;
      break;
    case MeshShape::Capsule:
      r->radius = size.x * 0.5f;
      r->height = size.y;
      break;
    default:
      r->size = size;
      break;
  }
  return r;
}

}  // namespace content::shapes
