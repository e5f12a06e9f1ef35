/*
 * Moves the ball straight towards its current target each frame while movement is set; AssignPoint
 * switches the target between the two points.
 */
#include "game/npc/BeachBall.h"

#include "engine/core/time.h"

namespace game {

BeachBall::BeachBall() {
  RegisterMessage("AssignPoint", [this] { AssignPoint(); });
}

void BeachBall::Start() {
  movement = true;
  AssignPoint();
}

void BeachBall::AssignPoint() {
  // As changePoint starts out false, the first flight goes to point2 and the following one to
  // point1.
  targetTransform = changePoint ? point1 : point2;
  changePoint = !changePoint;
}

void BeachBall::Update() {
  if (!movement) return;
  const engine::Transform* target = targetTransform.get();
  if (!target) return;
  transform().setPosition(
      engine::math::MoveTowards(transform().position(), target->position(), kSpeed * engine::Time::deltaTime()));
}

}  // namespace game
