// The ad manager: initialises the ad service, keeps a reward video and a rewarded interstitial
// loaded, and shows one of them when a screen asks for a reward (falling back to "NoMoreAds").
// One per run, on a persistent object; every service event is handled on the main thread at the
// next frame. Starts over when the ad service's provider is replaced (console, tests).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/services/ads.h"

namespace game {

class AdmobManager : public engine::Behaviour {
 public:
  static inline engine::Ref<AdmobManager> Instance;

  std::shared_ptr<engine::RewardedAd> _rewardedAd;  // made once after initialisation
  std::shared_ptr<engine::RewardedInterstitialAd> rewardedInterstitialAd;  // loaded, not yet shown
  bool _isAdmobInitialized = false;
  std::string rewardedAdID, rewardedInterstitialID;  // from the settings when empty
  std::vector<std::string> testDeviceIDs;

  void Awake() override;
  void OnDestroy() override;

  void ShowRewardedAd();
  void ShowInterstitial();

  void RequestRewarded();
  void LoadRewardedAdmob();
  void CreateRewardedInterstitial();
  void RewardedInterstitialLoadCallback(std::shared_ptr<engine::RewardedInterstitialAd> ad, const std::string& error);

 private:
  void StartUp();
  void OnInitComplete();
  // Runs `body` on the main thread at the next frame, unless this manager is gone or has started
  // over with another provider since.
  std::function<void()> Deferred(std::function<void(AdmobManager&)> body);
  template <class Arg>
  std::function<void(Arg)> Deferred(std::function<void(AdmobManager&, const Arg&)> body);

  uint64_t generation_ = 0;
};

}  // namespace game
