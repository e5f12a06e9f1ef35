/*
 * Recomputes each active child's anchored y on every LateUpdate.
 */
#include "engine/ui/layout_group.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void VerticalLayoutGroup::Arrange() {
  int place = 0;
  for (Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    if (auto* rect = child->gameObject().GetComponent<RectTransform>())
      rect->anchoredPosition.y = top - static_cast<float>(place) * spacing;
    // Active children without a RectTransform also take a place, leaving a gap.
    ++place;
  }
}

}  // namespace engine
