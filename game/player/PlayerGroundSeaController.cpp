/*
 * Trails the crocodile with a probe and uses its land contact for two jobs. Start finds the animal
 * and the shore edge by tag, and Update moves the probe each frame. The first land contact sets
 * TriggeredLand, which lets Update lower the capsule, while continued contact runs the timer that
 * enables the edge.
 */
#include "game/player/PlayerGroundSeaController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "game/player/Player1.h"
#include "game/player/PlayerHubLink.h"

namespace game {

void PlayerGroundSeaController::Start() {
  if (engine::GameObject* croc = engine::GameObject::FindWithTag("Player")) {
    Crocodile = &croc->transform();
    PlayerController = croc->GetComponent<engine::CharacterController>();
    PlayerObj = croc->GetComponent<Player1>();
  }
  if (engine::GameObject* edge = engine::GameObject::FindWithTag("Water1"))
    Water1Collider = edge->GetComponent<engine::Collider>();
}

void PlayerGroundSeaController::Update() {
  if (!PlayerHubLink::Get() || !Crocodile) return;
  const engine::Vector3 forward = Crocodile->forward();
  const engine::Vector3 at = Crocodile->position() - forward * kTrailDistance;
  engine::Transform& self = transform();
  self.setPosition({at.x, self.position().y - kTrailDistance * forward.y, at.z});

  if (!TriggeredLand || !PlayerController || !PlayerObj) return;
  const engine::Vector3 c = PlayerController->center();
  // The limit is tested before the step, so the centre can finish slightly below 0.51, by less
  // than 0.01.
  if (c.y > kLowestCenterY && std::fabs(PlayerObj->y) > 0.2f) {
    // The goal is 0.01 below the current height, so the descent is gradual: at 60 frames per
    // second the factor is 22 / 60, about 0.37, and y drops about 0.0037 per frame.
    const engine::Vector3 lowered(0.0f, c.y - 0.01f, 0.2f);
    PlayerController->setCenter(c + (lowered - c) * std::min(1.0f, kLowerRate * engine::Time::deltaTime()));
  }
}

void PlayerGroundSeaController::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Land")) TriggeredLand = true;
}

bool PlayerGroundSeaController::StickDeflected() const {
  return PlayerObj && (std::fabs(PlayerObj->x) > 0.2f || std::fabs(PlayerObj->y) > 0.2f);
}

void PlayerGroundSeaController::OnTriggerStay(engine::Collider& other) {
  // Time counts down just while the edge is disabled and the stick is deflected; letting go pauses
  // the timer without resetting it.
  if (!other.CompareTag("Land") || !StickDeflected() || !Water1Collider || Water1Collider->enabled()) return;
  timer -= engine::Time::deltaTime();
  if (timer < 0.0f) {
    timer = kRearmSeconds;
    Water1Collider->setEnabled(true);
  }
}

}  // namespace game
