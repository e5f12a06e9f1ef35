// Camera culling of the play level: on its first frame it makes the main camera keep a depth
// texture and cull the prop layer and the NPC layer at short range (see kCullDistances).
#pragma once

#include <array>

#include "engine/core/engine.h"

namespace game {

class OcclusionController : public engine::Component {
 public:
  static constexpr int kPropsLayer = 8;       // huts, trees, boats, jetty posts
  static constexpr int kNPCDetailLayer = 10;  // the bodies of humans and animals
  // Metres per layer; 0 keeps the camera's far plane.
  static std::array<float, 32> CullDistances();

  void Start() override;
};

}  // namespace game
