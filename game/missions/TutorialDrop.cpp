#include "game/missions/TutorialDrop.h"

#include <cmath>

namespace game {

float TutorialDrop::NextOpacity(float alpha) {
  const float a = std::round(alpha * 100.0f) / 100.0f;
  if (a == 1.0f) return 0.5f;
  if (a == 0.5f) return 0.0f;
  if (a == 0.0f) return 0.4f;
  if (a == 0.4f) return 1.0f;
  return alpha;
}

void TutorialDrop::OnEnable() { StartCoroutine(Cycle()); }

// A disabled component must not keep cycling, nor run twice once enabled again.
void TutorialDrop::OnDisable() { StopAllCoroutines(); }

engine::Coroutine TutorialDrop::Cycle() {
  for (;;) {
    co_await engine::WaitForSeconds(timeToWait);
    for (size_t i = 0; i < dropImages.size() && i < 3; ++i)
      if (engine::Image* image = dropImages[i].get()) image->color.a = NextOpacity(image->color.a);
  }
}

}  // namespace game
