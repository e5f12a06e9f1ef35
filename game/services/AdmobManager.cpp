/*
 * Keeps a rewarded ad and a rewarded interstitial on hand and grants the reward when the provider
 * reports it earned. StartUp initialises the provider, and OnInitComplete then requests both ads;
 * closing or dismissing one asks for the next. Provider callbacks pass through Deferred, which
 * moves them to the main thread and drops those left over from an earlier start-up. ShowRewardedAd
 * tries the rewarded ad, then the interstitial, then falls back to the "NoMoreAds" menu.
 */
#include "game/services/AdmobManager.h"

#include <cassert>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/services/analytics.h"
#include "game/core/GameSettings.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/CPHandler.h"
#include "game/services/RewardedAdsController.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

using engine::AnalyticsAdAction;
using engine::AnalyticsAdType;
using engine::Log;

constexpr const char* kNetwork = "admob";

void AdEvent(AnalyticsAdAction action, AnalyticsAdType type, const char* placement) {
  engine::Analytics::NewAdEvent(action, type, kNetwork, placement);
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Both ad kinds end here, so the size of the reward is the controller's matter and not the ad's.
void Grant() {
  if (RewardedAdsController* r = RewardedAdsController::Instance.get()) r->Reward();
}

}  // namespace

// The wrapper remembers the generation current when it is made and runs the body only if the
// manager still exists and the number still matches. A callback wrapped at generation 1 does
// nothing once StartUp has raised it to 2.
std::function<void()> AdmobManager::Deferred(std::function<void(AdmobManager&)> body) {
  engine::Ref<AdmobManager> self(this);
  const uint64_t generation = generation_;
  return engine::OnMainThread([self, generation, body = std::move(body)] {
    assert(engine::MainThread::IsMainThread());
    if (AdmobManager* m = self.get(); m && m->generation_ == generation) body(*m);
  });
}

// The same guard for callbacks with one argument. The template is defined in this source file, so
// code elsewhere cannot instantiate it from the header alone.
template <class Arg>
std::function<void(Arg)> AdmobManager::Deferred(std::function<void(AdmobManager&, const Arg&)> body) {
  engine::Ref<AdmobManager> self(this);
  const uint64_t generation = generation_;
  return engine::OnMainThread<Arg>([self, generation, body = std::move(body)](Arg arg) {
    assert(engine::MainThread::IsMainThread());
    if (AdmobManager* m = self.get(); m && m->generation_ == generation) body(*m, arg);
  });
}

void AdmobManager::Awake() {
  gameObject().DontDestroyOnLoad();
  engine::Analytics::Initialize();
  Instance = engine::Ref<AdmobManager>(this);
  // Values already set on the component win; the settings fill only empty ones. This must come
  // before StartUp, whose completion handler uses them.
  if (rewardedAdID.empty()) rewardedAdID = GameSettings::rewardedAdID;
  if (rewardedInterstitialID.empty()) rewardedInterstitialID = GameSettings::rewardedInterstitialID;
  if (testDeviceIDs.empty()) testDeviceIDs = GameSettings::testDeviceIDs;
  // A change of provider runs the whole start-up again. The `this` key is what OnDestroy uses to
  // unsubscribe.
  engine::Ads::providerChanged.Add(this, [this] { StartUp(); });
  StartUp();
}

void AdmobManager::OnDestroy() {
  engine::Ads::providerChanged.Remove(this);
  // A manager that woke later has taken over Instance, and destroying the older one must not clear
  // it.
  if (Instance.get() == this) Instance.reset();
}

void AdmobManager::StartUp() {
  // Raised before Initialize is given its callback: that callback must carry the new number, while
  // those wrapped for the previous provider become stale.
  ++generation_;
  // Blocks loading and showing until the new provider reports that it is ready.
  _isAdmobInitialized = false;
  _rewardedAd.reset();
  rewardedInterstitialAd.reset();
  engine::Ads::Provider().Initialize(Deferred([](AdmobManager& m) { m.OnInitComplete(); }));
}

void AdmobManager::OnInitComplete() {
  Log::Info("Admob Initialize Successfully");
  // Set ahead of the two requests below, so the first loads already know the test devices.
  engine::Ads::Provider().SetTestDeviceIds(testDeviceIDs);
  Log::Info("Admob SetTestDevices");
  _isAdmobInitialized = true;
  RequestRewarded();
  CreateRewardedInterstitial();
}

// Makes one ad object per initialisation; later loads reuse it. The handlers are attached before
// the load at the end, so an early result still finds them.
void AdmobManager::RequestRewarded() {
  Log::Info("Admob RequestRewarded");
  _rewardedAd = engine::Ads::Provider().CreateRewardedAd(rewardedAdID);
  engine::RewardedAd& ad = *_rewardedAd;
  ad.OnAdLoaded = Deferred([](AdmobManager&) { Log::Info("Admob HandleRewardedAdLoaded event received"); });
  // A failed load is only logged. The next try on this ad object comes when ShowRewardedAd finds
  // neither kind ready.
  ad.OnAdFailedToLoad = Deferred<std::string>([](AdmobManager&, const std::string& message) {
    Log::Info("Admob HandleRewardedAdFailedToLoad event received with message: " + message);
  });
  ad.OnAdOpening = Deferred([](AdmobManager&) { Log::Info("Admob HandleRewardedAdOpening event received"); });
  ad.OnAdFailedToShow = Deferred<std::string>([](AdmobManager&, const std::string& message) {
    Log::Info("Admob HandleRewardedAdFailedToShow event received with message: " + message);
  });
  // The amount and type are logged and have no influence on what is granted.
  ad.OnUserEarnedReward = Deferred<engine::AdReward>([](AdmobManager&, const engine::AdReward& reward) {
    Grant();
    Log::Infof("Admob HandleRewardedAdRewarded event received for {} {}", reward.amount, reward.type);
  });
  ad.OnAdClosed = Deferred([](AdmobManager& m) {
    Log::Info("Admob HandleRewardedAdClosed event received");
    m.LoadRewardedAdmob();
  });
  ad.OnPaidEvent = [](engine::AdValue) {};
  LoadRewardedAdmob();
}

void AdmobManager::LoadRewardedAdmob() {
  // Callers need not check the state first: before initialisation, without an ad object or with an
  // ad already loaded, this does nothing.
  if (!_isAdmobInitialized || !_rewardedAd || _rewardedAd->IsLoaded()) return;
  Log::Info("Admob LoadRewarded");
  _rewardedAd->LoadAd(engine::AdRequest{});
}

void AdmobManager::CreateRewardedInterstitial() {
  Log::Info("Admob Request RewardedInterstitial");
  using Loaded = std::pair<std::shared_ptr<engine::RewardedInterstitialAd>, std::string>;
  // The provider reports an ad and an error text, but Deferred carries a single argument, so the
  // two travel as a pair.
  auto deliver = Deferred<Loaded>([](AdmobManager& m, const Loaded& result) {
    m.RewardedInterstitialLoadCallback(result.first, result.second);
  });
  engine::Ads::Provider().LoadRewardedInterstitial(
      rewardedInterstitialID, engine::AdRequest{},
      [deliver](std::shared_ptr<engine::RewardedInterstitialAd> ad, std::string error) {
        deliver(Loaded{std::move(ad), std::move(error)});
      });
}

void AdmobManager::RewardedInterstitialLoadCallback(std::shared_ptr<engine::RewardedInterstitialAd> ad,
                                                    const std::string& error) {
  // A failed load leaves the slot as it was; while it is empty, ShowRewardedAd passes over this
  // kind.
  if (!error.empty() || !ad) return;
  rewardedInterstitialAd = ad;
  ad->OnAdFailedToPresentFullScreenContent = Deferred<std::string>(
      [](AdmobManager&, const std::string&) { Log::Info("Rewarded interstitial ad has failed to present."); });
  ad->OnAdDidPresentFullScreenContent = Deferred([](AdmobManager&) {
    Log::Info("Rewarded interstitial ad has presented.");
    AppOpenAdManager::isInterstialAdPresent = true;
  });
  ad->OnAdDidDismissFullScreenContent = Deferred([](AdmobManager& m) {
    Log::Info("Rewarded interstitial ad has dismissed presentation.");
    m.CreateRewardedInterstitial();
  });
  ad->OnPaidEvent = Deferred<engine::AdValue>(
      [](AdmobManager&, const engine::AdValue&) { Log::Info("Rewarded interstitial ad has received a paid event."); });
}

void AdmobManager::ShowRewardedAd() {
  if (!_isAdmobInitialized) return;
  const bool videoLoaded = _rewardedAd && _rewardedAd->IsLoaded();
  Log::Info(std::string("Admob ShowRewardedAd:") + TrueFalse(videoLoaded));
  if (videoLoaded) {
    AdEvent(AnalyticsAdAction::Show, AnalyticsAdType::RewardedVideo, "Rewarded_Simple");
    // Set before Show, so the flag is already up when the ad takes the screen.
    AppOpenAdManager::isInterstialAdPresent = true;
    _rewardedAd->Show();
    // If the ad still counts as loaded at this point the call returns at once, and the reload is
    // left to OnAdClosed.
    LoadRewardedAdmob();
  } else if (rewardedInterstitialAd) {
    AdEvent(AnalyticsAdAction::Show, AnalyticsAdType::RewardedVideo, "Rewarded_Interstitial");
    AppOpenAdManager::isInterstialAdPresent = true;
    // It shows once: kept, it would answer the next request with nothing on screen and no
    // "NoMoreAds" while the new one fails to load.
    const std::shared_ptr<engine::RewardedInterstitialAd> shown = std::move(rewardedInterstitialAd);
    // The reward hangs on this callback, not on Show returning.
    shown->Show(Deferred<engine::AdReward>([](AdmobManager&, const engine::AdReward&) { Grant(); }));
    CreateRewardedInterstitial();
  } else {
    AdEvent(AnalyticsAdAction::FailedShow, AnalyticsAdType::RewardedVideo, "Rewarded_Failed");
    // Both kinds are asked for again, so a later request may succeed even though this one ends in
    // the menu.
    LoadRewardedAdmob();
    CreateRewardedInterstitial();
    if (UIManager* ui = UIManager::Instance.get()) ui->SubMenu("NoMoreAds");
  }
}

// Loads no interstitial of its own: once initialised, it records a failed show and hands over to
// CPHandler. Before that it does nothing.
void AdmobManager::ShowInterstitial() {
  if (!_isAdmobInitialized) return;
  Log::Info(std::string("Admob Show Interstitial:") + TrueFalse(false));
  AdEvent(AnalyticsAdAction::FailedShow, AnalyticsAdType::Interstitial, "Interstitial_Failed");
  CPHandler::ShowInterstitialCP();
}

}  // namespace game
