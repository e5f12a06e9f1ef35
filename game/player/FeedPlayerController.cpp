/*
 * Drives the opacity as a triangle wave, using the stored alpha itself as the wave's position and
 * one flag for its direction.
 */
#include "game/player/FeedPlayerController.h"

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace game {

void FeedPlayerController::Update() {
  if (!startFade) {
    // Makes the next warning rise first, from clear.
    rising_ = true;
    SetOpacity(0.0f);
    return;
  }
  const float step = fadeFactor * engine::Time::deltaTime();
  float a = opacity();
  if (rising_) {
    a += step;
    // The direction flips only after the limit is passed, so alpha may overshoot by up to one
    // step. At 0.8 per second the 0.6 sweep takes about 0.75 s.
    if (a > kTop) rising_ = false;
  } else {
    a -= step;
    if (a < kBottom) rising_ = true;
  }
  SetOpacity(a);
}

float FeedPlayerController::opacity() const {
  if (auto* g = GetComponent<engine::CanvasGroup>()) return g->alpha;
  if (auto* img = GetComponent<engine::Image>()) return img->color.a;
  return 0.0f;
}

void FeedPlayerController::SetOpacity(float a) {
  if (auto* g = GetComponent<engine::CanvasGroup>())
    g->alpha = a;
  else if (auto* img = GetComponent<engine::Image>())
    img->color.a = a;
}

}  // namespace game
