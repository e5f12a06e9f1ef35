// VerticalLayoutGroup: stacks its active children top to bottom in sibling order, so moving a
// child to another place in the list moves it on screen too. Only the vertical place is set;
// each child keeps its own x, size and anchors.
#pragma once

#include "engine/core/engine.h"

namespace engine {

class VerticalLayoutGroup final : public Component {
 public:
  float top = 0.0f;      // anchored y of the first active child, canvas units
  float spacing = 0.0f;  // from one child's anchored y to the next one's

  void LateUpdate() override { Arrange(); }
  void Arrange();
};

}  // namespace engine
