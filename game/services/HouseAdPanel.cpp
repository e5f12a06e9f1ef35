/*
 * Mirrors the ad provider's presentation onto the panel by polling it in Update. The serial number
 * marks a new ad, so the entry and labels are set once per ad while the countdown is refreshed
 * each frame.
 */
#include "game/services/HouseAdPanel.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/services/ads.h"
#include "game/core/GameSettings.h"

namespace game {

// Own-game entries are left out first. With others {0, 2}, serials 1, 2, 3 give 0, 2, 0; adding n
// keeps the remainder from going negative, so serial 0 gives 2.
int HouseAdPanel::EntryFor(long long serial, const std::vector<PromotionEntry>& entries) {
  std::vector<int> others;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i)
    if (entries[i].storeId != GameSettings::applicationIdentifier) others.push_back(i);
  if (others.empty()) return entries.empty() ? -1 : 0;
  const long long n = static_cast<long long>(others.size());
  return others[static_cast<size_t>(((serial - 1) % n + n) % n)];
}

void HouseAdPanel::Update() {
  const engine::AdPresentation& shown = engine::Ads::Provider().presentation();
  engine::GameObject* root = panel.get();
  if (!root) return;
  if (!shown.showing) {
    if (root->activeSelf()) root->SetActive(false);
    shownSerial_ = -1;
    return;
  }
  if (!root->activeSelf()) root->SetActive(true);
  if (shownSerial_ != shown.serial) {
    shownSerial_ = shown.serial;
    const auto& entries = GameSettings::promotionEntries;
    const int i = EntryFor(shown.serial, entries);
    if (i >= 0) {
      if (picture) picture->sprite = entries[i].picture;
      if (title) title->text = entries[i].title;
      if (tagline) tagline->text = entries[i].tagline;
    }
    if (kindLabel) kindLabel->text = shown.kind == engine::AdKind::AppOpen ? "AD" : "REWARD VIDEO";
  }
  if (countdownBadge && countdownBadge->activeSelf() != (shown.seconds > 0)) countdownBadge->SetActive(shown.seconds > 0);
  if (countdown && shown.seconds > 0) {
    // Unscaled time keeps the countdown running while game time is stopped. Rounding up shows 4.2
    // s as "5".
    const double left = shown.remaining(engine::Time::state().unscaledTime);
    countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
  }
}

// Leaves the panel alone; Update hides it once the provider reports no ad showing.
void HouseAdPanel::CloseAd() { engine::Ads::Provider().CloseShownAd(); }

}  // namespace game
