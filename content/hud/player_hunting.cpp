// The crocodile's hunting parts, added to the "Player/PlayerCrocodile" prefab: its mouth grabs
// prey, its wide trigger keeps the prey in attack range, the short-lived marking trigger puts
// markers over prey, and its body flashes on hits and pickups.
#include "content/hud/hunt_content.h"
#include "engine/core/resources.h"
#include "engine/render/mesh_renderer.h"
#include "game/fx/AnimateMaterial.h"
#include "game/hunting/NPCDetectionManager.h"
#include "game/missions/TutorialTrigger.h"
#include "game/player/PlayerController.h"

namespace content::hud {
namespace {

engine::GameObject* Named(engine::GameObject& croc, const char* path) {
  engine::Transform* t = croc.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

void AddPlayerHunting(engine::GameObject& croc) {
  auto* player = croc.GetComponent<game::PlayerController>();
  if (engine::GameObject* mouth = Named(croc, "MouthTrigger")) mouth->AddComponent<game::NPCDetectionManager>();
  if (engine::GameObject* range = Named(croc, "PlayerTrigger")) {
    auto* trigger = range->AddComponent<game::TutorialTrigger>();
    if (player) player->playerTrigger = trigger;
  }
  if (engine::GameObject* marking = Named(croc, "DetectionTrigger")) {
    auto* trigger = marking->AddComponent<game::TutorialTrigger>();
    trigger->isReadyToDetect = true;
    trigger->targetPrefeb = engine::Resources::Load(kTargetMarker);
  }
  if (engine::GameObject* body = Named(croc, "Model/Body")) {
    auto* flash = body->AddComponent<game::AnimateMaterial>();
    flash->m = body->GetComponent<engine::MeshRenderer>();
    if (flash->m) flash->color2 = flash->m->color;  // the flash fades back to the hide's colour
    if (player) player->playerMaterial = flash;
  }
}

}  // namespace content::hud
