/*
 * Turns one finger's drag into absolute angles: the touch-down event stores the finger position,
 * the current angles and the permission to turn, and later move events measure from that start. A
 * move event therefore replaces the angles instead of adding to them.
 */
#include "game/player/CameraRotationController.h"

#include "engine/input/input.h"

namespace game {

bool CameraRotationController::InTopZone(engine::Vector2 p) {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  return p.x > 0.25f * w && p.x < 0.75f * w && p.y > 0.75f * h;
}

void CameraRotationController::Update() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch t = engine::Input::GetTouch(0);
  if (t.phase == engine::TouchPhase::Began) {
    startPosition_ = t.position;
    startYaw_ = yaw;
    startPitch_ = pitch;
    allowed_ = InTopZone(t.position) && !engine::GameObject::FindWithTag("Tutorial");
    return;
  }
  if (t.phase != engine::TouchPhase::Moved) return;
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  // A full-width drag is 180 degrees, so 250 pixels to the right on a 1000-pixel screen adds 45 to
  // the starting yaw.
  yaw = startYaw_ + (t.position.x - startPosition_.x) * 180.0f / w;
  pitch = startPitch_ + (t.position.y - startPosition_.y) * -90.0f / h;
  if (allowed_ && InTopZone(t.position))
    transform().setEulerAngles({engine::math::Clamp(pitch, kMinPitch, kMaxPitch), yaw, 0.0f});
}

}  // namespace game
