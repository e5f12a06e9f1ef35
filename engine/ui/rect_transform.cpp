/*
 * Resolves anchored rectangles to screen pixels. CollectChain gathers the rects from an object up
 * to its nearest canvas, and ScreenRectOf lays them out from the top down through LocalRect and
 * scales the result.
 */
#include "engine/ui/rect_transform.h"

#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace engine {

Rect RectTransform::LocalRect(const Rect& p) const {
  float minX = p.width * anchorMin.x, maxX = p.width * anchorMax.x;
  float minY = p.height * anchorMin.y, maxY = p.height * anchorMax.y;
  // A parent 1000 wide with anchors 0 to 1, pivot 0.5, sizeDelta.x -20 and no offset gives w 980,
  // px 500 and a left edge of 10.
  float w = (maxX - minX) + sizeDelta.x;
  float h = (maxY - minY) + sizeDelta.y;
  // The anchor reference point is where the pivot would sit with a zero anchored position.
  float refX = minX + (maxX - minX) * pivot.x;
  float refY = minY + (maxY - minY) * pivot.y;
  float px = refX + anchoredPosition.x;
  float py = refY + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

const Canvas* RectTransform::CollectChain(const GameObject& go, std::vector<const RectTransform*>& chain) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    // Tested before the rect, so the canvas's own RectTransform stays out of the chain and the
    // screen takes its place.
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    if (auto* r = t->gameObject().GetComponent<RectTransform>()) chain.push_back(r);
  }
  return nullptr;
}

Rect RectTransform::ScreenRect() const {
  std::vector<const RectTransform*> chain;
  const Canvas* canvas = CollectChain(gameObject(), chain);
  return ScreenRectOf(chain.data(), chain.size(), canvas);
}

Rect RectTransform::ScreenRectOf(const RectTransform* const* chain, size_t count, const Canvas* canvas) {
  // Lay the chain out top-down in canvas units.
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  Rect r{0, 0, Screen::width() / scale, Screen::height() / scale};
  // The chain is nearest first, so it is read backwards: each rect needs its parent's finished
  // one.
  for (size_t i = count; i-- > 0;) {
    Rect local = chain[i]->LocalRect(r);
    local.x += r.x;
    local.y += r.y;
    r = local;
  }
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

}  // namespace engine
