/*
 * Loads an app-open ad and shows it shortly after start and on each eligible return to the
 * application. ShowAppOpenAd either shows the held ad or requests one for a later attempt. Two
 * flags hold repeats back: isShowingAd while an ad is up, and toggle for a period after each show.
 * Provider callbacks reach the manager on the main thread and are dropped after a provider change.
 */
#include "game/services/AppOpenAdManager.h"

#include <cassert>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/services/analytics.h"
#include "game/core/GameSettings.h"

namespace game {
namespace {
using engine::Log;
}

std::function<void()> AppOpenAdManager::Deferred(std::function<void(AppOpenAdManager&)> body) {
  engine::Ref<AppOpenAdManager> self(this);
  const uint64_t generation = generation_;
  return engine::OnMainThread([self, generation, body = std::move(body)] {
    assert(engine::MainThread::IsMainThread());
    if (AppOpenAdManager* m = self.get(); m && m->generation_ == generation) body(*m);
  });
}

void AppOpenAdManager::Awake() {
  if (AD_UNIT_ID.empty()) AD_UNIT_ID = GameSettings::appOpenAdID;
  // Invoke finds its target by these names, so they must be registered before Start schedules the
  // first show.
  RegisterMessage("ShowAppOpenAd", [this] { ShowAppOpenAd(); });
  RegisterMessage("AppOpenToggle", [this] { AppOpenToggle(); });
  engine::Ads::providerChanged.Add(this, [this] {
    ++generation_;
    ad.reset();
    // The old ad's dismissal will be dropped as outdated, so the flag has to be cleared here or it
    // would block further shows.
    isShowingAd = false;
    if (GameSettings::appOpenAds) LoadAd();
  });
}

void AppOpenAdManager::Start() {
  if (!GameSettings::appOpenAds) return;
  LoadAd();
  // The delay gives the load time to finish; if the ad isn't there yet, ShowAppOpenAd just
  // requests it again.
  Invoke("ShowAppOpenAd", kFirstShowDelay);
}

void AppOpenAdManager::OnDestroy() { engine::Ads::providerChanged.Remove(this); }

void AppOpenAdManager::LoadAd() {
  engine::Ref<AppOpenAdManager> self(this);
  const uint64_t generation = generation_;
  using Loaded = std::pair<std::shared_ptr<engine::AppOpenAd>, std::string>;
  auto deliver = engine::OnMainThread<Loaded>([self, generation](Loaded result) {
    assert(engine::MainThread::IsMainThread());
    AppOpenAdManager* m = self.get();
    // Checked before storing, so an ad from a replaced provider is not kept.
    if (!m || m->generation_ != generation) return;
    if (!result.first) {
      Log::Info("Failed to load the ad. (reason: " + result.second + ")");
      return;
    }
    m->ad = std::move(result.first);
    Log::Info("End Request  ");
  });
  engine::Ads::Provider().LoadAppOpen(AD_UNIT_ID, engine::ScreenOrientation::LandscapeLeft, engine::AdRequest{},
                                      [deliver](std::shared_ptr<engine::AppOpenAd> loaded, std::string error) {
                                        deliver(Loaded{std::move(loaded), std::move(error)});
                                      });
}

void AppOpenAdManager::ShowAppOpenAd() {
  if (isShowingAd) {
    Log::Info("AppOpenAd ISShowingAd");
    return;
  }
  if (!ad) {
    Log::Info("AppOpenAd  ad == null");
    // The ad arrives later and is not shown on arrival; the next call to ShowAppOpenAd shows it.
    LoadAd();
    return;
  }
  ad->OnAdDidPresentFullScreenContent = Deferred([](AppOpenAdManager&) {
    isShowingAd = true;
    Log::Info("AppOpenAd presented.");
  });
  ad->OnAdDidDismissFullScreenContent = Deferred([](AppOpenAdManager& m) {
    isShowingAd = false;
    Log::Info("AppOpenAd dismissed.");
    if (m.ad) m.ad->Destroy();
    m.ad.reset();
    m.LoadAd();
  });
  // Written out in full because Deferred here takes no argument and this event carries one. Unlike
  // dismissal it requests no new ad; the next show attempt finds none held and loads it.
  ad->OnAdFailedToPresentFullScreenContent = engine::OnMainThread<std::string>(
      [self = engine::Ref<AppOpenAdManager>(this), generation = generation_](std::string) {
        AppOpenAdManager* m = self.get();
        if (!m || m->generation_ != generation) return;
        isShowingAd = false;
        Log::Info("AppOpenAd OnAdFailedToPresentFullScreenContent.");
        if (m->ad) m->ad->Destroy();
        m->ad.reset();
      });
  ad->OnAdDidRecordImpression = Deferred([](AppOpenAdManager& m) {
    Log::Info("AppOpenAd recorded an impression.");
    m.LoadAd();
  });
  ad->OnPaidEvent = [](engine::AdValue) {};
  Log::Info(std::string("appOpen toggle:") + (toggle ? "True" : "False"));
  if (!toggle) return;
  engine::Analytics::NewAdEvent(engine::AnalyticsAdAction::Show, engine::AnalyticsAdType::Undefined, "admob", "APP_OPEN");
  ad->Show();
  // isShowingAd rises only when the presented event is handled, so this closes the gap against a
  // second show straight away. It stays false until AppOpenToggle runs after kToggleSeconds.
  toggle = false;
  Invoke("AppOpenToggle", kToggleSeconds);
}

void AppOpenAdManager::AppOpenToggle() { toggle = true; }

void AppOpenAdManager::OnApplicationPause(bool paused) {
  Log::Info(std::string("paused:") + (paused ? "True" : "False"));
  if (paused) return;
  // Returning from a rewarded ad also counts as a resume. The flag is used up here, so that return
  // shows nothing and the next one may show an app-open ad.
  if (isInterstialAdPresent) {
    isInterstialAdPresent = false;
    return;
  }
  if (!GameSettings::appOpenAds) return;
  Log::Info("AppOpenAd show on pause:");
  ShowAppOpenAd();
}

}  // namespace game
