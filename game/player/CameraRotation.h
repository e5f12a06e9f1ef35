// Drag orbit: a touch dragged over the free part of the screen (not the joystick corner, not
// the button corner) turns the object that carries this component, by the pointer axes, within
// pitch limits taken from the follow camera's height. Runs in every physics step while a level
// is played. The angles are class-wide and survive scene loads.
#pragma once

#include "engine/core/engine.h"

namespace game {

class CameraRotation : public engine::Component {
 public:
  static inline float x = 0.0f;             // yaw, degrees
  static inline float y = 0.0f;             // pitch, degrees; localHeight / 2 at the class's first use
  static inline bool isBtnClicked = false;  // while set, drags do nothing

  engine::Vector2 speed{135.0f, 135.0f};
  engine::Vector2 maxSpeed{100.0f, 100.0f};
  float yMinLimit = 0.0f, yMaxLimit = 0.0f;

  void Awake() override;
  void FixedUpdate() override;

  // The class-wide angles take their first values on the class's first use.
  static void EnsureShared();
  static void ResetShared();  // tests
  // Where the joystick and the buttons sit: drags starting there are not the camera's.
  static bool InControlZone(engine::Vector2 screenPoint);

 private:
  static inline bool sharedReady_ = false;
};

}  // namespace game
