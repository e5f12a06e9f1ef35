// Canvas: the root of a widget tree, drawn over the 3D view in `sortingOrder` (higher on top).
// It scales its reference resolution to the largest size that fits the screen. CanvasGroup:
// alpha and interactability for a whole subtree.
#pragma once

#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

class Canvas final : public Component {
 public:
  Canvas();
  ~Canvas() override;
  int sortingOrder = 0;
  Vector2 referenceResolution{1280.0f, 720.0f};  // shown whole on any screen, centred

  float scaleFactor() const;  // screen pixels per canvas unit
  static Canvas* Of(const GameObject& go);  // nearest canvas up the tree
  // Every canvas that exists, in no order (the event system picks the root ones from it).
  static const std::vector<Canvas*>& All();
};

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Product of alphas and the AND of flags from `go` up to the first ignoring group.
  static float EffectiveAlpha(const GameObject& go);
  static bool EffectiveInteractable(const GameObject& go);
  static bool EffectiveBlocksRaycasts(const GameObject& go);
  // The same over the groups from an object up, found before (nearest first).
  static bool EffectiveBlocksRaycasts(std::span<const CanvasGroup* const> nearestFirst);
};

}  // namespace engine
