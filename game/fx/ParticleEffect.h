// How long an effect object created for a moment lives (a projectile's flash and hit, the
// attack's launch, the blood splat): `duration` seconds, after which it is removed. Its look is
// the particle emitters on it and its children.
#pragma once

#include "engine/core/engine.h"

namespace game {

class ParticleEffect : public engine::Component {
 public:
  float duration = 1.0f;  // seconds of one play

  // The duration of the effect on `go`, or else on its first child; 0 when neither has one.
  static float DurationOf(const engine::GameObject& go) {
    if (auto* e = go.GetComponent<ParticleEffect>()) return e->duration;
    if (engine::Transform* child = go.transform().GetChild(0))
      if (auto* e = child->gameObject().GetComponent<ParticleEffect>()) return e->duration;
    return 0.0f;
  }
};

}  // namespace game
