/*
 * Spares the screens their own null checks: a missing ad service or pause component is skipped,
 * while Load relies on GameManager::Instance() being there.
 */
#include "game/ui/LevelResultSteps.h"

#include "game/core/GameManager.h"
#include "game/core/ServiceLink.h"
#include "game/ui/PauseResume.h"

namespace game::result_steps {

void MarkInterstitialMoment() {
  if (AdRequests* ads = AdsLink::Get()) ads->ShowInterstitialAd();
}

void ResumeHud(const engine::Ref<engine::GameObject>& manager) {
  if (PauseResume* pause = PauseResume::On(manager)) pause->resumeGame();
}

void Load(int sceneIndex) { GameManager::Instance()->LoadLoadingScreen(sceneIndex); }

}  // namespace game::result_steps
