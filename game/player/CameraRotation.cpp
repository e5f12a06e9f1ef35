/*
 * Turns the camera from touch drags during gameplay, holding yaw in x and pitch in y. Awake
 * prepares the starting angles and takes the pitch limits from SmoothFollow::localHeight, and
 * FixedUpdate adds the drag for moving touches outside the control zone. Through sharedReady_ only
 * the first EnsureShared call after a reset sets the angles.
 */
#include "game/player/CameraRotation.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/core/GameManager.h"
#include "game/player/SmoothFollow.h"

namespace game {

void CameraRotation::EnsureShared() {
  if (sharedReady_) return;
  sharedReady_ = true;
  x = 0.0f;
  y = SmoothFollow::localHeight * 0.5f;
}

void CameraRotation::ResetShared() {
  sharedReady_ = false;
  x = y = 0.0f;
  isBtnClicked = false;
}

void CameraRotation::Awake() {
  EnsureShared();
  yMinLimit = SmoothFollow::localHeight / static_cast<float>(SmoothFollow::minFactor);
  yMaxLimit = SmoothFollow::localHeight;
}

bool CameraRotation::InControlZone(engine::Vector2 p) {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  const bool bottom = p.y < h / 2.5f;
  // On a 1280 by 720 screen the zone lies below y = 288 and either right of about x = 853 or left
  // of about x = 457.
  return bottom && (p.x > w / 1.5f || p.x < w / 2.8f);
}

void CameraRotation::FixedUpdate() {
  GameManager* gm = GameManager::Existing();
  if (isBtnClicked || !gm || !gm->isGameplay) return;
  const float dt = engine::Time::deltaTime();
  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.phase != engine::TouchPhase::Moved || InControlZone(t.position)) continue;
    const float dx = engine::Input::GetAxis("Mouse X"), dy = engine::Input::GetAxis("Mouse Y");
    x += engine::math::Clamp(speed.x * dx, -maxSpeed.x, maxSpeed.x) * dt;
    y -= engine::math::Clamp(speed.y * dy, -maxSpeed.y, maxSpeed.y) * dt;
    if (y < -360.0f) y += 360.0f;
    if (y > 360.0f) y -= 360.0f;
    y = engine::math::Clamp(y, yMinLimit, yMaxLimit);
    transform().setRotation(engine::math::Euler(y, x, 0.0f));
  }
}

}  // namespace game
