// RectTransform: a widget's rectangle, placed by anchors and pivot inside its parent's
// rectangle. The canvas's rectangle is the screen divided by the canvas scale, so a layout
// authored for the reference resolution holds at any window size. Rectangles are in screen
// pixels, origin bottom left, y up.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f};  // canvas units, pivot relative to the anchor reference point
  Vector2 sizeDelta{100.0f, 100.0f};  // canvas units; size minus the anchors' spread

  void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; }
  // Stretch to fill the parent.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }

  // The rectangle in canvas units, relative to the parent rectangle's bottom-left corner.
  Rect LocalRect(const Rect& parentRect) const;
  // On screen, in pixels (walks up to the canvas; scale from Canvas::scaleFactor).
  Rect ScreenRect() const;
  // The same from a chain collected before: the rects from a widget up to its canvas (not
  // included), nearest first, and the canvas (null: none).
  static Rect ScreenRectOf(const RectTransform* const* chain, size_t count, const Canvas* canvas);
  // That chain and canvas for the widget on `go`.
  static const Canvas* CollectChain(const GameObject& go, std::vector<const RectTransform*>& chain);
};

}  // namespace engine
