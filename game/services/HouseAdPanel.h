// The full-screen panel of a house ad: while the ad service shows an ad it covers the game with
// one of the game's promotion entries, a countdown and a close button (closing early earns
// nothing). It watches the service every frame, so it follows every provider.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace game {

class HouseAdPanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;         // shown while an ad is on screen
  engine::Ref<engine::Image> picture;            // the promotion entry's picture
  engine::Ref<engine::Text> title, tagline, countdown, kindLabel;
  engine::Ref<engine::GameObject> countdownBadge;  // hidden for an ad that runs until it is closed

  void Update() override;
  void CloseAd();

  // Which promotion entry the ad with this serial number advertises.
  static int EntryFor(long long serial, int entryCount);

 private:
  long long shownSerial_ = -1;
};

}  // namespace game
