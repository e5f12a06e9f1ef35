/*
 * Captures the mesh renderer's colour on waking and reapplies it each update; without a renderer
 * both do nothing.
 */
#include "game/fx/fadeOutText.h"

#include "engine/render/mesh_renderer.h"

namespace game {

void fadeOutText::Awake() {
  if (auto* r = gameObject().GetComponent<engine::MeshRenderer>()) color = r->color;
}

void fadeOutText::Update() {
  if (auto* r = gameObject().GetComponent<engine::MeshRenderer>()) r->color = color;
}

}  // namespace game
