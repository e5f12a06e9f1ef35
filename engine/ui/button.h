// Button: a widget that answers a click with its onClick handlers when it is interactable,
// active and not blocked by a canvas group. Its visual state (normal, hovered, pressed,
// disabled) is kept for the painter.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/ui/pointer.h"

namespace engine {

class Button final : public Component, public PointerHandler {
 public:
  Event<> onClick;
  bool interactable = true;

  // Shown, interactable and not blocked by a canvas group: a press would count.
  bool IsClickable() const;
  // Presses the button as a click would; false (and nothing happens) when not clickable.
  bool Press();

  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }

  void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
  void OnPointerUp(const PointerEvent&) override { pressed_ = false; }
  void OnPointerClick(const PointerEvent&) override { Press(); }
  void OnPointerEnter(const PointerEvent&) override { hovered_ = true; }
  void OnPointerExit(const PointerEvent&) override { hovered_ = false; pressed_ = false; }
  void OnDisable() override { hovered_ = pressed_ = false; }

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

// Toggle: a check box with an on/off state and a change event.
class Toggle final : public Component, public PointerHandler {
 public:
  Event<bool> onValueChanged;
  bool interactable = true;
  bool isOn() const { return isOn_; }
  void setIsOn(bool on);                 // raises onValueChanged on a change
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  bool IsClickable() const;
  void OnPointerClick(const PointerEvent&) override {
    if (IsClickable()) setIsOn(!isOn_);
  }

 private:
  bool isOn_ = false;
};

}  // namespace engine
