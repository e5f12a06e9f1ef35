#include "game/services/CP_Interstitial.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/services/analytics.h"
#include "game/core/Variables.h"
#include "game/services/CP_Single.h"

namespace game {
namespace {

void SendShown(const char* placement) {
  engine::Analytics::NewAdEvent(engine::AnalyticsAdAction::Show, engine::AnalyticsAdType::Interstitial,
                                "CrossPromotion", placement);
}

}  // namespace

void CP_Interstitial::OnEnable() {
  engine::Time::setTimeScale(0.0f);
  engine::SceneManager::sceneLoaded.Add(this, [](const engine::Scene&) { engine::Time::setTimeScale(0.0f); });
  if (info) info->SetActive(false);
  CPHandler* handler = CPHandler::Instance.get();
  const CPDownloadData* entry = handler ? handler->GetCrossPromotion() : nullptr;
  _cpDownloadData = entry ? std::optional<CPDownloadData>(*entry) : std::nullopt;
  if (entry) {
    Show(*entry);
    SendShown("Online_CP");
    return;
  }
  if (const CPDownloadData* backup = PickBackupCP(backupCP)) {
    Show(*backup);
    SendShown("Offline_CP");
    return;
  }
  gameObject().SetActive(false);
}

// Normal speed again, unless the pause menu under the panel still holds the game: running it
// behind the pause menu would be plainly wrong.
void CP_Interstitial::OnDisable() {
  engine::SceneManager::sceneLoaded.Remove(this);
  engine::Time::setTimeScale(Variables::isPaused ? 0.0f : 1.0f);
}

// The moments that open the panel often load a scene in the same press, and the load and the
// screens it brings up set normal speed again: the game behind the open panel stays stopped
// (the load's own reset is caught as the scene arrives, later writers here).
void CP_Interstitial::LateUpdate() {
  if (engine::Time::timeScale() != 0.0f) engine::Time::setTimeScale(0.0f);
}

void CP_Interstitial::Show(const CPDownloadData& entry) {
  if (smallCPImage) smallCPImage->texture = entry.smallCP;
  if (largeCPImage) largeCPImage->texture = entry.largeCP;
  if (gameNameText) gameNameText->text = entry.gameName;
  bundleID = entry.bundleID;
}

// The event is sent and the panel closes even when OpenStorePage refuses the identifier.
void CP_Interstitial::OnInterstitialCPClick() {
  CPHandler::OpenStorePage(bundleID);
  engine::Analytics::NewErrorEvent(engine::AnalyticsErrorSeverity::Info, "Interstitial_CP:" + bundleID);
  gameObject().SetActive(false);
}

void CP_Interstitial::OnInterstitialCPClose() { gameObject().SetActive(false); }

void CP_Interstitial::OnInfoClick() {
  if (info) info->SetActive(!info->activeSelf());
}

}  // namespace game
