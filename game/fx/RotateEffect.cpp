/*
 * Awake fixes the sign once and Update applies it scaled by frame time: a 0.02 s frame turns 1.2
 * degrees.
 */
#include "game/fx/RotateEffect.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void RotateEffect::Awake() { rotationFactor = engine::Random::Range(0, 2) == 0 ? 60 : -60; }

void RotateEffect::Update() {
  transform().Rotate({0.0f, 0.0f, static_cast<float>(rotationFactor) * engine::Time::deltaTime()});
}

}  // namespace game
