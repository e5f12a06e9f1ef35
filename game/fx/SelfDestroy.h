// Removes (or, with `destroy` off, hides) its object TimeToDestroy seconds of game time after
// it starts.
#pragma once

#include "engine/core/engine.h"

namespace game {

class SelfDestroy : public engine::Behaviour {
 public:
  float TimeToDestroy = 1.0f;  // seconds of game time
  bool destroy = true;

  void Start() override;

 private:
  engine::Coroutine Later();
};

}  // namespace game
