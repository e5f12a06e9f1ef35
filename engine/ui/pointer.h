// Pointer events for widgets. A widget component that wants presses derives from
// PointerHandler as well as Component; the event system sends each event to the nearest
// handler on the hit object or up its parents.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct PointerEvent {
  int pointerId = 0;
  Vector2 position{0.0f};       // screen pixels
  Vector2 pressPosition{0.0f};
  Vector2 delta{0.0f};
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) {}
  virtual void OnPointerUp(const PointerEvent& e) {}
  virtual void OnPointerClick(const PointerEvent& e) {}  // released over the pressed widget
  virtual void OnDrag(const PointerEvent& e) {}
  virtual void OnPointerEnter(const PointerEvent& e) {}
  virtual void OnPointerExit(const PointerEvent& e) {}
};

}  // namespace engine
