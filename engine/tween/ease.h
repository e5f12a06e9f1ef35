// Easing curves for tweens: map the linear progress 0..1 of a tween onto its eased progress.
// Every curve starts at 0 and ends at 1; the "Back" curves overshoot in between.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
};

float ApplyEase(Ease ease, float t);  // t clamped to 0..1

}  // namespace engine
