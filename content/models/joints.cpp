/*
 * Creates a named child, places it in its parent's space, copies the parent's layer, and adds a
 * renderer only when a model is given.
 */
#include "content/models/models.h"
#include "engine/render/mesh_renderer.h"

namespace content::models {

engine::GameObject* Joint(engine::GameObject* parent, const char* name, engine::Vector3 local, ModelPtr model) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setLocalPosition(local);
  go->setLayer(parent->layer());
  if (model) go->AddComponent<engine::MeshRenderer>()->SetModel(std::move(model));
  return go;
}

}  // namespace content::models
