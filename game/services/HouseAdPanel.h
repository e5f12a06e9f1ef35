// The full-screen panel of a house ad: while the ad service shows an ad it covers the game with
// one of the game's promotion entries (never this very game while there is another), a
// countdown and a close button (closing early earns nothing). It watches the service every
// frame, so it follows every provider.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/core/GameSettings.h"

namespace game {

class HouseAdPanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;         // shown while an ad is on screen
  engine::Ref<engine::Image> picture;            // the promotion entry's picture
  engine::Ref<engine::Text> title, tagline, countdown, kindLabel;
  engine::Ref<engine::GameObject> countdownBadge;  // hidden for an ad that runs until it is closed

  void Update() override;
  void CloseAd();

  // Which of the entries the ad with this serial number advertises: they take turns, this very
  // game's only when it is the only one. -1 for none.
  static int EntryFor(long long serial, const std::vector<PromotionEntry>& entries);

 private:
  long long shownSerial_ = -1;
};

}  // namespace game
