// Keeps a coin chest turned towards the player (`cam`, despite the name), every frame after
// movement.
#pragma once

#include "engine/core/engine.h"

namespace game {

class Chest : public engine::Component {
 public:
  engine::Ref<engine::Transform> cam;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
