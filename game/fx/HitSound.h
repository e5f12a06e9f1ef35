// Turns a physical collision with the crocodile into the hit sound event; any other collision
// is silent. On level objects that can strike the player.
#pragma once

#include "engine/core/component.h"

namespace game {

class HitSound : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& c) override;
};

}  // namespace game
