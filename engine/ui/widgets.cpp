/*
 * Holds the logic behind several widgets: it bounds an image's fill, gates and raises button and
 * toggle events, and turns pointer positions into a stick value. A joystick touch passes through
 * FromPointer, which scales it by the widget's screen rectangle, to SetInput, which limits it and
 * stores it.
 */
#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// NaN is replaced first because std::clamp would return it unchanged.
void Image::setFillAmount(float f) { fillAmount_ = std::clamp(std::isnan(f) ? 0.0f : f, 0.0f, 1.0f); }

static bool Clickable(const Component& c, bool interactable) {
  return interactable && c.isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(c.gameObject()) &&
         CanvasGroup::EffectiveBlocksRaycasts(c.gameObject());
}

bool Button::IsClickable() const { return Clickable(*this, interactable); }

bool Button::Press() {
  if (!IsClickable()) return false;
  Input::PressScope reported(gameObject());
  onClick.Raise();
  return true;
}

bool Toggle::IsClickable() const { return Clickable(*this, interactable); }

// The flag is stored before the event is raised, so a handler that sets the same value again
// returns at once.
void Toggle::setIsOn(bool on) {
  if (isOn_ == on) return;
  isOn_ = on;
  onValueChanged.Raise(on);
}

void Joystick::SetInput(float x, float y) {
  Vector2 v{std::isnan(x) ? 0.0f : x, std::isnan(y) ? 0.0f : y};
  float m = std::sqrt(v.x * v.x + v.y * v.y);
  // Shortens the vector to length 1 and keeps its direction: (3, 4) has m = 5 and becomes (0.6,
  // 0.8).
  if (m > 1.0f) v /= m;
  if (m < deadZone) v = {0, 0};
  Input::NoteStick({x, y});
  value_ = v;
}

void Joystick::SetInputUnlessCovered(float x, float y) {
  if (EventSystem::TouchReaches(gameObject())) {
    SetInput(x, y);
  } else {
    Release();
  }
}

void Joystick::FromPointer(Vector2 screen) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->ScreenRect();
  // A 200 by 100 rectangle with handleRange 0.5 gives a radius of 25 pixels. The lower bounds keep
  // the divisor below from reaching zero.
  float radius = std::max(1.0f, std::min(r.width, r.height) * 0.5f * std::max(0.01f, handleRange));
  Vector2 d = (screen - r.center()) / radius;
  SetInput(d.x, d.y);
}

void Joystick::OnPointerDown(const PointerEvent& e) {
  dragging_ = true;
  FromPointer(e.position);
}
void Joystick::OnDrag(const PointerEvent& e) {
  if (dragging_) FromPointer(e.position);
}
void Joystick::OnPointerUp(const PointerEvent&) {
  dragging_ = false;
  Release();
}

Joystick* Joystick::Main() { return GameObject::FindObjectOfType<Joystick>(); }

}  // namespace engine
