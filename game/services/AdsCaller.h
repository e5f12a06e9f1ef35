// The facade through which screens ask for a reward video (after setting Variables::rewardType)
// or mark an interstitial moment. Stateless; the last one that woke is the instance, and it is
// what core code reaches through AdsLink.
#pragma once

#include "engine/core/engine.h"
#include "game/core/ServiceLink.h"

namespace game {

class AdsCaller : public engine::Component, public AdRequests {
 public:
  static inline engine::Ref<AdsCaller> instance;

  void Awake() override;
  void OnDestroy() override;
  void ShowRewardedAd() override;
  void ShowInterstitialAd() override;
};

}  // namespace game
