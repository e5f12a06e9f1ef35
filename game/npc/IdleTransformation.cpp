/*
 * Rocks the object through a chain of delayed calls: each Step starts a tween from the current
 * position and schedules the opposite move by name. Awake starts the chain, and cancelling the
 * pending call ends it.
 */
#include "game/npc/IdleTransformation.h"

#include "engine/physics/collider.h"
#include "engine/tween/tween.h"

namespace game {

IdleTransformation::IdleTransformation() {
  RegisterMessage("MoveDown", [this] { MoveDown(); });
  RegisterMessage("MoveUp", [this] { MoveUp(); });
}

void IdleTransformation::Awake() {
  objectTransform = &transform();
  verticalDisplacement = 5.0f;
  displacementTime = 5.0f;
  MoveDown();
}

void IdleTransformation::Step(float direction, const char* next) {
  engine::Transform* t = objectTransform.get();
  if (!t) return;
  // The target is relative to the current position. The first move aims 5 m down, but the turn at
  // 2.9 s of 5 s comes after about 3.1 m of the eased path.
  const engine::Vector3 target = t->position() + engine::math::kUp * (direction * verticalDisplacement);
  engine::Tween::MoveTo(t->gameObject(), target, displacementTime, engine::Ease::InOutSine);
  Invoke(next, kTurnAfter);
}

void IdleTransformation::MoveDown() { Step(-1.0f, "MoveUp"); }
void IdleTransformation::MoveUp() { Step(1.0f, "MoveDown"); }

void IdleTransformation::OnTriggerExit(engine::Collider& other) {
  // This cancels the pending turn, not the tween that is already running.
  if (other.CompareTag("PlayerDetectionSphere")) CancelInvoke();
}

}  // namespace game
