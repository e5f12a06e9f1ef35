// Top-edge drag: the first touch, begun in the top-middle of the screen while no tutorial is
// showing, turns the object that carries this component (yaw across the width, pitch down the
// height, pitch kept within -6.5..90 degrees). Every frame.
#pragma once

#include "engine/core/engine.h"

namespace game {

class CameraRotationController : public engine::Component {
 public:
  static constexpr float kMinPitch = -6.5f, kMaxPitch = 90.0f;

  float yaw = 0.0f, pitch = 0.0f;  // degrees

  void Update() override;
  static bool InTopZone(engine::Vector2 screenPoint);

 private:
  engine::Vector2 startPosition_{0.0f};
  float startYaw_ = 0.0f, startPitch_ = 0.0f;
  bool allowed_ = false;
};

}  // namespace game
