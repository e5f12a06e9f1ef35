/*
 * Raises a canvas group's alpha frame by frame, then removes the tagged object once and goes idle.
 */
#include "game/ui/LevelCompleteFade.h"

#include "engine/core/time.h"
#include "engine/ui/canvas.h"

namespace game {

void LevelCompleteFade::Start() {
  // Growth is relative to the current alpha, so a start at 0 would never rise. From 0.078 at rate
  // 2.5 it takes about ln(1 / 0.078) / 2.5, or 1 second.
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = kStartAlpha;
}

void LevelCompleteFade::Update() {
  auto* group = GetComponent<engine::CanvasGroup>();
  if (!group || done_) return;
  if (group->alpha < 1.0f) {
    group->alpha += group->alpha * engine::Time::deltaTime() * kGrowthRate;
    return;
  }
  done_ = true;
  if (engine::GameObject* tagged = engine::GameObject::FindWithTag("LevelComplete")) engine::Destroy(tagged);
}

}  // namespace game
