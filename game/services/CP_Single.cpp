/*
 * Chooses what the menu tile shows on each enable and makes it pulse. OnEnable prefers a feed
 * entry and falls back to PickBackupCP, hiding the tile if that finds none; Show then sets the
 * bundleID used by a click. Start records the two scales between which FixedUpdate moves.
 */
#include "game/services/CP_Single.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/services/analytics.h"
#include "game/core/GameSettings.h"

namespace game {

// The first pass proves that some entry is another game, without which the drawing loop would not
// end. The result points into the caller's vector.
const CPDownloadData* PickBackupCP(const std::vector<CPDownloadData>& backups) {
  bool anyOther = false;
  for (const CPDownloadData& b : backups) anyOther |= b.bundleID != GameSettings::applicationIdentifier;
  if (!anyOther) return nullptr;
  for (;;) {
    const CPDownloadData& drawn = backups[CPRandom::Range(0, static_cast<int>(backups.size()))];
    if (drawn.bundleID != GameSettings::applicationIdentifier) return &drawn;
  }
}

void CP_Single::Start() {
  if (!ad) return;
  _startScale = ad->transform().localScale();
  _targetScale = _startScale + engine::Vector3(0.2f, 0.2f, 0);
}

void CP_Single::OnEnable() {
  // Without a handler the entry taken on an earlier enable is kept and shown again.
  if (CPHandler* handler = CPHandler::Instance.get()) {
    const CPDownloadData* entry = handler->GetCrossPromotion();
    _cpDownloadData = entry ? std::optional<CPDownloadData>(*entry) : std::nullopt;
  }
  if (_cpDownloadData) {
    engine::Log::Info("Downloaded CP");
    Show(*_cpDownloadData);
    return;
  }
  engine::Log::Info("Backup CP");
  const CPDownloadData* backup = PickBackupCP(backupCP);
  if (!backup) {
    gameObject().SetActive(false);
    return;
  }
  Show(*backup);
}

void CP_Single::Show(const CPDownloadData& entry) {
  if (cpImage) cpImage->texture = isSmallCP ? entry.smallCP : entry.largeCP;
  if (gameNameText) gameNameText->text = entry.gameName;
  bundleID = entry.bundleID;
}

void CP_Single::FixedUpdate() {
  if (!ad) return;
  // PingPong rises from 0 to 1 and falls back over 2 units, so at speed 20 a pulse lasts 0.1 s; at
  // 0.07 s the input 1.4 gives 0.6.
  float t = engine::math::PingPong(animationSpeed * engine::Time::time(), 1.0f);
  float k = engine::math::Clamp01(curve ? curve(t) : t);
  ad->transform().setLocalScale(_startScale + (_targetScale - _startScale) * k);
}

void CP_Single::OnSingleCPClick() {
  CPHandler::OpenStorePage(bundleID);
  engine::Analytics::NewErrorEvent(engine::AnalyticsErrorSeverity::Info, "Single_CP:" + bundleID);
  gameObject().SetActive(false);
}

}  // namespace game
