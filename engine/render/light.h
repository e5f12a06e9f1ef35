// Light: the scene's directional light (sun). It shines along its object's +Z; colour and
// intensity light the scene, `shadows` switches its shadows. The desktop renderer uses the
// first enabled light; headless runs keep the values for the game to read and write.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace engine {

class Light final : public Component {
 public:
  Light();
  ~Light() override;

  Color color = Color{1.0f, 0.96f, 0.84f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;

  // The light the renderer uses: the first enabled one on an active object, or nullptr.
  static Light* Main();
  // Every light alive, in creation order.
  static const std::vector<Light*>& All();
};

}  // namespace engine
