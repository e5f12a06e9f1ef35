// The UI event system: finds the topmost widget under a screen point and turns the primary
// pointer's presses, drags and releases into pointer events and button clicks. It runs in
// the input stage right after the input source, in desktop and headless runs alike, so the
// console's `tap` and a real mouse click take the same path.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

class Graphic;
class Button;

class EventSystem {
 public:
  // The topmost shown graphic that takes raycasts at the point (canvases by sorting order,
  // then tree order: later siblings draw on top). nullptr over nothing.
  static Graphic* RaycastTop(Vector2 screenPoint);
  // Every shown graphic that takes raycasts at the point, topmost first.
  static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
  // Whether the pointer is over a widget (game code ignores such touches for the camera).
  static bool IsPointerOverGameObject();

  // Graphics in drawing order (bottom first) — the painter and the raycast share it.
  static std::vector<Graphic*> DrawOrder();

  // The first shown, clickable button with this object name, in scene order.
  static Button* FindClickableButton(std::string_view name);

  // Whether a touch at the control's place (its rect's centre) would reach it: the topmost
  // hit there is the control or a part of it whose presses go to it. Keys, gamepads and
  // scripted input ask this, so a pop-up over a control stops them as it stops a touch, and
  // widgets that let touches through do not.
  static bool TouchReaches(const GameObject& control);
  // The first clickable button with this name that a touch at its place would reach.
  static Button* FindReachableButton(std::string_view name);

  static void Install();  // adds the pointer stage to the engine (idempotent)
};

}  // namespace engine
