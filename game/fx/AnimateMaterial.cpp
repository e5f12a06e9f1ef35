#include "game/fx/AnimateMaterial.h"

#include "engine/animation/string_hash.h"
#include "engine/core/time.h"

namespace game {

engine::Color AnimateMaterial::Lerp(const engine::Color& a, const engine::Color& b, float t) {
  t = engine::math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void AnimateMaterial::Start() {
  Property = engine::StringToHash(propertyName);
  if (!m) m = GetComponent<engine::MeshRenderer>();
}

void AnimateMaterial::ShowHitFX(const engine::Color& c) {
  color1 = c;
  // A running flash picks the new colour up on its next frame. The handle reads done also when
  // the flash was cut off by a hide, so a later hit flashes again.
  if (isFlashing()) return;
  flash_ = StartCoroutine(Flash());
}

engine::Coroutine AnimateMaterial::Flash() {
  Write(color1);
  float t = 0.0f;
  while (t < kFlashSeconds) {
    t += engine::Time::deltaTime() / kFlashSeconds;
    lerpedColor = Lerp(color1, color2, engine::math::PingPong(t, animateSpeed));
    Write(lerpedColor);
    co_await engine::NextFrame();
  }
}

void AnimateMaterial::Write(const engine::Color& c) {
  if (engine::MeshRenderer* r = m.get()) r->color = c;
}

}  // namespace game
