// The no-video pop-up, on the root of the persistent sub-menu "NoMoreAds": shown when neither a
// reward video nor a rewarded interstitial is ready.
#pragma once

#include "engine/core/engine.h"

namespace game {

class NoMoreAds : public engine::Component {
 public:
  void Close();  // normal time (unless the store is open), the click sound, the sub-menus closed
};

}  // namespace game
