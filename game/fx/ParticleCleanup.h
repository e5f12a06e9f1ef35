// Clean-up helpers for particle effects. StopParticles ends its emitter's emission 3 s after
// waking (live particles finish their life); DestroyParticles removes its object, and
// DestroyChildParticles its parent, once the emitter on its object has nothing left to show.
#pragma once

#include "engine/core/engine.h"
#include "engine/particles/particle_system.h"

namespace game {

class StopParticles : public engine::Behaviour {
 public:
  static constexpr float kStopAfterSeconds = 3.0f;
  engine::Ref<engine::ParticleSystem> successEffect;

  void Awake() override;

 private:
  engine::Coroutine StopLater();
};

class DestroyParticles : public engine::Component {
 public:
  void LateUpdate() override;
};

class DestroyChildParticles : public engine::Component {
 public:
  void LateUpdate() override;
};

}  // namespace game
