#include "game/fx/Billboard.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "game/player/PlayerController.h"

namespace game {

void Billboard::Start() { cam = engine::Camera::main(); }

void Billboard::LateUpdate() {
  engine::Camera* camera = cam.get();
  if (!camera) return;
  transform().setRotation(engine::math::LookRotation(camera->transform().forward()));
  if (TappedThisFrame()) PlayerToFollowParent();
}

// Only a tap on this marker's own "targetImage" collider counts: with several markers shown,
// a tap on one must not send the crocodile to another marker's owner.
bool Billboard::TappedThisFrame() {
  if (!engine::Input::GetMouseButtonDown(0)) return false;
  const engine::Camera::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
  if (!engine::Physics::Raycast(ray.origin, ray.direction, &hit, kTapReach, _mask)) return false;
  engine::Collider* collider = hit.collider.get();
  return collider && collider->CompareTag("targetImage") && collider->transform().IsChildOf(transform());
}

void Billboard::PlayerToFollowParent() {
  engine::Transform* owner = transform().parent();
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  auto* controller = player ? player->GetComponent<PlayerController>() : nullptr;
  if (!owner || !controller) return;
  controller->targetToFollow = owner;
  controller->isFollowTarget = true;
}

}  // namespace game
