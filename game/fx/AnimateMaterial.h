// A colour flash on a renderer's material: ShowHitFX(c) sets the colour to c and fades it to
// `color2` over one second. One flash runs at a time; a hit during a flash only changes the
// colour the remaining frames fade from. On the renderer's object (the crocodile's body).
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphic.h"

namespace game {

class AnimateMaterial : public engine::Behaviour {
 public:
  static inline const engine::Color kHitRed{1.0f, 0.0f, 0.0f, 1.0f};
  static inline const engine::Color kFireballYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  static inline const engine::Color kProjectileBlue{0.0f, 0.0f, 1.0f, 1.0f};
  static constexpr float kFlashSeconds = 1.0f;

  std::string propertyName = "_Color";
  // The property's identifier, shared by every flasher. The renderers here carry one colour,
  // so it names the property rather than choosing among several.
  static inline int Property = 0;
  engine::Ref<engine::MeshRenderer> m;  // the renderer whose colour is flashed
  float animateSpeed = 1.0f;            // ping-pong length of the fade
  engine::Color color1{1.0f, 0.0f, 0.0f, 1.0f};
  engine::Color color2 = engine::Color::White();
  engine::Color lerpedColor = engine::Color::White();

  void Start() override;
  void ShowHitFX(const engine::Color& c);
  bool isFlashing() const { return !flash_.done(); }

  static engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t);

 private:
  engine::Coroutine Flash();
  void Write(const engine::Color& c);
  engine::CoroutineHandle flash_;
};

}  // namespace game
