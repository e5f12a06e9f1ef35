#include "game/ui/PlayerTextureHandler.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/UserPrefs.h"

namespace game {
namespace {

// Rival crocodiles are tagged "competitor"; a handler on one of them never wears the player's pick.
bool OnRival(const engine::Component& c) {
  engine::Transform* parent = c.transform().parent();
  return parent && parent->gameObject().CompareTag("competitor");
}

}  // namespace

void PlayerTextureHandler::Awake() {
  if (OnRival(*this))
    Wear(engine::Random::Range(0, kRivalTextureCount));
  else
    setTexture();
}

void PlayerTextureHandler::setTexture() { Wear(UserPrefs::playerID); }

void PlayerTextureHandler::Wear(int index) {
  if (index < 0 || index >= static_cast<int>(material.size())) {
    engine::Log::Info("PlayerTextureHandler: no material " + std::to_string(index) + " on " + gameObject().name());
    return;
  }
  wornIndex = index;
  wornMaterial = material[index];
  if (engine::MeshRenderer* body = skinnedMesh.get()) body->textureIndex = index;
  // The whole model wears it, jaws, legs and tail too.
  for (engine::MeshRenderer* part : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    part->textureIndex = index;
}

}  // namespace game
