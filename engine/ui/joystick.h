// On-screen joystick: horizontal and vertical values in -1..1. A press on its base starts a
// drag; the handle follows the pointer within `handleRange` of the base's radius, with a dead
// zone. Input sources without a pointer (the console's `stick`, keys, a gamepad, the
// autopilot) set the values with SetInputUnlessCovered.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/pointer.h"

namespace engine {

class Joystick final : public Component, public PointerHandler {
 public:
  float handleRange = 1.0f;  // fraction of the base radius the handle may travel
  float deadZone = 0.0f;     // values below this magnitude read as 0

  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  Vector2 Direction() const { return value_; }

  void SetInput(float x, float y);  // clamped to the unit circle, dead zone applied
  // SetInput where a touch at the joystick would reach it; under a widget that takes touches
  // (a pop-up) the joystick reads as released, as it would on a touch screen.
  void SetInputUnlessCovered(float x, float y);
  void Release() { SetInput(0, 0); }

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override { Release(); }

  // All joysticks of the loaded scene (the first active one is "the" joystick).
  static Joystick* Main();

 private:
  void FromPointer(Vector2 screen);
  Vector2 value_{0.0f};
  bool dragging_ = false;
};

}  // namespace engine
