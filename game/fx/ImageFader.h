// A full-screen image that fades in whenever it is shown (to clear in 0.01 s, a 0.1 s pause,
// up over 1 s) and fades out on FadeOut() (over 1 s, then hidden). Fades run on game time.
// `instance` is the last one that woke.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace game {

class ImageFader : public engine::Behaviour {
 public:
  static inline engine::Ref<ImageFader> instance;
  engine::Ref<engine::Image> img;

  void Awake() override;
  void OnEnable() override;
  void FadeOut();

 private:
  engine::Coroutine FadeIn();
  engine::Coroutine FadeOutAndHide();
  engine::Coroutine CrossFadeAlpha(float alpha, float seconds);
};

}  // namespace game
