// The beach ball: flies at 25 m/s towards one of its two catch points; each new flight goes to
// the other point. The players' handlers catch and throw it (BeachBallGameHandler).
#pragma once

#include "engine/core/engine.h"

namespace game {

class BeachBall : public engine::Component {
 public:
  static constexpr float kSpeed = 25.0f;  // metres/second

  bool movement = false;
  engine::Ref<engine::Transform> point1, point2;
  engine::Ref<engine::Transform> targetTransform;
  bool changePoint = false;

  BeachBall();
  void Start() override;
  void Update() override;
  void AssignPoint();
};

}  // namespace game
