/*
 * Forwards both requests to the current AdmobManager and drops them when there is none, so screens
 * need no check of their own.
 */
#include "game/services/AdsCaller.h"

#include "game/services/AdmobManager.h"

namespace game {

void AdsCaller::Awake() {
  instance = engine::Ref<AdsCaller>(this);
  AdsLink::Register(this, this);
}

void AdsCaller::OnDestroy() { AdsLink::Unregister(this); }

void AdsCaller::ShowRewardedAd() {
  if (AdmobManager* m = AdmobManager::Instance.get()) m->ShowRewardedAd();
}

void AdsCaller::ShowInterstitialAd() {
  if (AdmobManager* m = AdmobManager::Instance.get()) m->ShowInterstitial();
}

}  // namespace game
