// The follow camera: on the main camera, it trails the crocodile's "EmptyBody" node, taking the
// node's orientation with damping and keeping `distance` behind it, so the view swings round a
// moment after the animal turns. Disabled until the player spawn enables and targets it. The
// shared values are class-wide and survive scene loads; the result screens ease `height`.
#pragma once

#include "engine/core/engine.h"

namespace game {

class SmoothFollow : public engine::Component {
 public:
  static constexpr float kHeight = 9.5f, kDistance = 8.9f;

  engine::Ref<engine::Transform> target;
  float rotationDamping = 3.0f;  // per second
  float myHeight = kHeight;
  float myDistance = kDistance;  // metres behind the target
  int lerpSpeed = 8;             // per second, easing of `height` on the result screens

  static inline float distance = 0.0f;
  static inline float height = 0.0f;
  static inline float localHeight = 0.0f;  // upper bound of `height`
  static inline int minFactor = 10;        // lower bound of `height` is localHeight / minFactor

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // Class-wide values back to their process-start state (tests).
  static void ResetShared();

 private:
  static bool ResultScreenShown();
};

}  // namespace game
