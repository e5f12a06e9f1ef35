// VisibilitySystem: the culling pass. At the end of every frame (the render stage, which
// headless runs step too) it tests each renderer against every enabled camera's frustum and
// per-layer cull distance, and on a change sends OnBecameVisible / OnBecameInvisible to the
// enabled components of the renderer's object — once per change. Only renderers whose object
// has a component with those callbacks are tested in the pass (nothing else depends on it:
// drawing culls for itself); the others are tested when their isVisible() is asked, against
// the views the pass kept. Installed by the first renderer or camera created.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

namespace engine {

class MeshRenderer;

class VisibilitySystem final : public System {
 public:
  int order() const override { return -50; }  // before anything draws
  void Render() override { Cull(); }

  // One culling pass now (the render stage calls it; tests may too).
  static void Cull();
  static void Install();  // idempotent

  static uint64_t passes();  // culling passes run so far
  // Whether the pass keeps this renderer's visibility (its object hears the callbacks).
  static bool Listened(const MeshRenderer& r);
  // Whether some camera of the last pass sees the renderer where it is now.
  static bool SeenAtLastPass(const MeshRenderer& r);
};

}  // namespace engine
