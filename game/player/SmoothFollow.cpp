/*
 * Places the camera behind its target and eases the shared height on result screens. Update
 * chooses the shared distance and height, then LateUpdate uses the distance to place the camera
 * once the frame's updates have run. Height does not enter the placement here.
 */
#include "game/player/SmoothFollow.h"

#include "engine/core/time.h"
#include "game/player/CameraRotation.h"
#include "game/ui/UIManager.h"

namespace game {

void SmoothFollow::ResetShared() {
  distance = height = localHeight = 0.0f;
  minFactor = 10;
}

void SmoothFollow::Start() {
  myHeight = kHeight;
  myDistance = kDistance;
  height = localHeight = kHeight;
}

bool SmoothFollow::ResultScreenShown() {
  UIManager* ui = UIManager::Instance.get();
  return ui && (ui->GetActiveMenu("LevelComplete") || ui->GetActiveMenu("LevelFail"));
}

void SmoothFollow::Update() {
  if (!target) return;
  if (!ResultScreenShown()) {
    height = myHeight;
    localHeight = height;
    distance = myDistance;
    return;
  }
  CameraRotation::EnsureShared();
  const float lowest = localHeight / static_cast<float>(minFactor);
  // A value at or under the lower bound is lifted just above it: with localHeight 9.5 and
  // minFactor 10, the bound is 0.95 and y becomes 9.5 / 9, about 1.06.
  if (CameraRotation::y <= lowest) CameraRotation::y = localHeight / static_cast<float>(minFactor - 1);
  height = engine::math::Lerp(height, CameraRotation::y, static_cast<float>(lerpSpeed) * engine::Time::deltaTime());
  height = engine::math::Clamp(height, lowest, localHeight);
}

void SmoothFollow::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t) return;
  engine::Transform& self = transform();
  const engine::Vector3 from = self.eulerAngles(), to = t->eulerAngles();
  const float k = rotationDamping * engine::Time::deltaTime();
  // LerpAngle takes the shorter way round, so 350 to 10 degrees turns 20, not 340. At 60 frames
  // per second k is 0.05, which closes 5% of the gap per frame.
  const engine::Quaternion turned =
      engine::math::Euler(engine::math::LerpAngle(from.x, to.x, k), engine::math::LerpAngle(from.y, to.y, k),
                          engine::math::LerpAngle(from.z, to.z, k));
  self.setPosition(t->position() - turned * engine::math::kForward * distance);
  self.LookAt(t->position());
}

}  // namespace game
