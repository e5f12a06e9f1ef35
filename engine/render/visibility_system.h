// VisibilitySystem: the culling pass. At the end of every frame (the render stage, which
// headless runs step too) it tests each renderer against every enabled camera's frustum and
// per-layer cull distance, and on a change sends OnBecameVisible / OnBecameInvisible to the
// enabled components of the renderer's object — once per change. Installed by the first
// renderer or camera created.
#pragma once

#include "engine/core/engine.h"

namespace engine {

class VisibilitySystem final : public System {
 public:
  int order() const override { return -50; }  // before anything draws
  void Render() override { Cull(); }

  // One culling pass now (the render stage calls it; tests may too).
  static void Cull();
  static void Install();  // idempotent
};

}  // namespace engine
