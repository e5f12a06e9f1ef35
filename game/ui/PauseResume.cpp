/*
 * Switches three HUD buttons and the pause flag together. Pausing leaves the time scale alone,
 * while resuming sets it back to 1, so a caller that wants time stopped must do that itself.
 */
#include "game/ui/PauseResume.h"

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "game/core/Variables.h"

namespace game {

void PauseResume::pauseGame() {
  SetButtonsLive(false);
  Variables::isPaused = true;
}

void PauseResume::resumeGame() {
  engine::Time::setTimeScale(1.0f);
  SetButtonsLive(true);
  Variables::isPaused = false;
}

PauseResume* PauseResume::On(const engine::Ref<engine::GameObject>& manager) {
  return manager ? manager->GetComponent<PauseResume>() : nullptr;
}

void PauseResume::SetButtonsLive(bool live) {
  for (const auto& button : {btn_run, btn_pause, btn_Camera}) {
    auto* group = button ? button->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) continue;
    // Both flags change together, so a blocked button neither reacts nor catches touches.
    group->interactable = live;
    group->blocksRaycasts = live;
  }
}

}  // namespace game
