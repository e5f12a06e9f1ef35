/*
 * Keeps a list of the canvases that exist, computes a canvas's pixel scale and folds the canvas
 * groups above an object into one effective value. Canvases enter and leave the list in their
 * constructor and destructor. The group queries on an object share one walk up to the root, and
 * Visit decides for each group whether it counts and whether the walk goes on.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
  static auto* all = new std::vector<Canvas*>();  // never freed, like the engine's objects
  return *all;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }
Canvas::~Canvas() { std::erase(Registry(), this); }
const std::vector<Canvas*>& Canvas::All() { return Registry(); }

float Canvas::scaleFactor() const {
  // Blending in log2 lets doubling and halving cancel out. A 2560x720 screen against 1280x720
  // gives lw 1 and lh 0, so a match of 0.5 yields 2^0.5, about 1.41.
  float lw = std::log2(Screen::width() / referenceResolution.x);
  float lh = std::log2(Screen::height() / referenceResolution.y);
  return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

Canvas* Canvas::Of(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

// One group's part in the effective values, nearest first; false once the walk must stop.
template <class F>
static bool Visit(const CanvasGroup& g, F& f) {
  // A disabled group is passed over entirely, its ignoreParentGroups included; an enabled one
  // counts before it ends the walk.
  if (!g.enabled()) return true;
  f(g);
  return !g.ignoreParentGroups;
}

template <class F>
static void ForGroups(const GameObject& go, F&& f) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && !Visit(*g, f)) return;
}

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
  float a = 1.0f;
  ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}
bool CanvasGroup::EffectiveInteractable(const GameObject& go) {
  bool on = true;
  ForGroups(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}
bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& go) {
  bool on = true;
  ForGroups(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}
bool CanvasGroup::EffectiveBlocksRaycasts(std::span<const CanvasGroup* const> nearestFirst) {
  bool on = true;
  auto f = [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; };
  for (const CanvasGroup* g : nearestFirst)
    if (!Visit(*g, f)) break;
  return on;
}

}  // namespace engine
