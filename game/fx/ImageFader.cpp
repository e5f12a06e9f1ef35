/*
 * Enabling the object starts FadeIn, and FadeOut replaces whatever is running with FadeOutAndHide.
 * Both are built from CrossFadeAlpha, which moves the alpha in a straight line from its present
 * value, so a fade-out begun halfway through a fade-in starts without a jump.
 */
#include "game/fx/ImageFader.h"

#include <algorithm>

#include "engine/core/coroutine.h"
#include "engine/core/time.h"

namespace game {

void ImageFader::Awake() {
  instance = engine::Ref<ImageFader>(this);
  if (!img) img = gameObject().GetComponent<engine::Image>();
}

void ImageFader::OnEnable() { StartCoroutine(FadeIn()); }

void ImageFader::FadeOut() {
  // Otherwise a fade-in still running would write the same alpha in the same frames.
  StopAllCoroutines();
  StartCoroutine(FadeOutAndHide());
}

engine::Coroutine ImageFader::CrossFadeAlpha(float alpha, float seconds) {
  engine::Image* image = img.get();
  if (!image) co_return;
  const float from = image->color.a;
  for (float t = 0.0f; t < seconds;) {
    co_await engine::NextFrame();
    // The image may have gone during the wait, so the reference is tested after each resume.
    if (!img) co_return;
    t += engine::Time::deltaTime();
    img->color.a = from + (alpha - from) * std::min(1.0f, t / seconds);
  }
  img->color.a = alpha;
}

engine::Coroutine ImageFader::FadeIn() {
  co_await StartCoroutine(CrossFadeAlpha(0.0f, 0.01f));
  co_await engine::WaitForSeconds(0.1f);
  co_await StartCoroutine(CrossFadeAlpha(1.0f, 1.0f));
  co_await engine::WaitForSeconds(2.0f);
}

engine::Coroutine ImageFader::FadeOutAndHide() {
  co_await StartCoroutine(CrossFadeAlpha(0.0f, 1.0f));
  gameObject().SetActive(false);
}

}  // namespace game
