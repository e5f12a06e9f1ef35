// The advertising service as the game sees it: initialisation, reward videos, rewarded
// interstitials and app-open ads, each with its events. The provider behind the static facade
// `Ads` is swappable: the house-ad provider (default; its own worker thread, latency and fill
// from the settings) and the scripted provider (tests and console scenarios).
//
// Threads: requests are made on the main thread. Providers raise events and completions on their
// own thread, like an outside service would; handlers that touch game state must hand themselves
// to the main thread (`OnMainThread`). A provider's clock is the engine's unscaled time: an
// outcome due at time t is taken on the first frame at or after t and its event raised at the
// next (local_ads.cpp), so a seeded run sees the same events on the same frames, and a recorded
// run replays them from the recording.
//
// Showing an ad covers the game: the provider pauses the application before (application.h) and
// resumes it after, and publishes what is on screen (`AdPresentation`) for the ad panel to draw.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"
#include "engine/core/main_thread.h"

namespace engine {

struct AdReward {
  double amount = 0;
  std::string type;
};
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};
struct AdRequest {};  // the default (empty) request
enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait };

// One event handler. Set on the main thread; raised from the provider's thread.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  AdEvent& operator=(Handler h) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(h);
    return *this;
  }
  void Raise(Args... args) const {
    Handler h;
    {
      std::lock_guard lock(mutex_);
      h = handler_;
    }
    if (h) h(args...);
  }

 private:
  mutable std::mutex mutex_;
  Handler handler_;
};

// Wraps a handler so that, raised from any thread, it runs on the main thread at the next frame:
// OnMainThread<std::string>([](std::string s) {...}), OnMainThread([] {...}).
template <class... Args, class F>
std::function<void(Args...)> OnMainThread(F fn) {
  return [fn = std::move(fn)](Args... args) { MainThread::Post([fn, args...] { fn(args...); }); };
}

// A reward-video object made from an ad-unit id; reused for every load.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;  // main thread
  virtual void Show() = 0;

  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;  // the error text
  AdEvent<> OnAdOpening;
  AdEvent<std::string> OnAdFailedToShow;
  AdEvent<AdReward> OnUserEarnedReward;
  AdEvent<> OnAdClosed;
  AdEvent<AdValue> OnPaidEvent;
};

// A loaded rewarded interstitial; shown once.
class RewardedInterstitialAd {
 public:
  virtual ~RewardedInterstitialAd() = default;
  virtual void Show(std::function<void(AdReward)> onUserEarnedReward) = 0;

  AdEvent<std::string> OnAdFailedToPresentFullScreenContent;
  AdEvent<> OnAdDidPresentFullScreenContent;
  AdEvent<> OnAdDidDismissFullScreenContent;
  AdEvent<AdValue> OnPaidEvent;
};

// A loaded app-open ad.
class AppOpenAd {
 public:
  virtual ~AppOpenAd() = default;
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  AdEvent<> OnAdDidDismissFullScreenContent;
  AdEvent<std::string> OnAdFailedToPresentFullScreenContent;
  AdEvent<> OnAdDidPresentFullScreenContent;
  AdEvent<> OnAdDidRecordImpression;
  AdEvent<AdValue> OnPaidEvent;
};

enum class AdKind { RewardedVideo, RewardedInterstitial, AppOpen };
const char* ToString(AdKind k);

// What covers the screen now (main thread). The ad panel draws it and offers its close button.
struct AdPresentation {
  bool showing = false;
  AdKind kind = AdKind::RewardedVideo;
  int64_t serial = 0;         // counts shows; picks the promotion entry the panel advertises
  double startedAt = 0;       // unscaled seconds
  double seconds = 0;         // how long it runs by itself; 0: until it is closed or watched
  double remaining(double now) const;
};

// A completion: the loaded ad, or none and the error text.
template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad>, std::string)>;

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual void Initialize(std::function<void()> onInitComplete) = 0;
  virtual void SetTestDeviceIds(std::vector<std::string> ids) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
  virtual void LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                        AdLoadCallback<RewardedInterstitialAd> onLoaded) = 0;
  virtual void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                           AdLoadCallback<AppOpenAd> onLoaded) = 0;

  // The panel's side (main thread).
  virtual const AdPresentation& presentation() const = 0;
  virtual void CloseShownAd() = 0;   // closed early: no reward
  virtual void FinishShownAd() = 0;  // watched to the end now: the reward, then closed

  // The console's `print ads` and `set ads.KEY VALUE`: "" or what is wrong.
  virtual nlohmann::json Describe() const = 0;
  virtual std::string Set(const std::string& key, const std::string& value) = 0;
};

// What the house-ad and scripted providers read (content/settings.json, section "ads").
struct AdSettings {
  std::string provider = "house";     // "house" or "scripted"
  double fill = 1.0;                  // 0..1: the share of loads that get an ad
  double latencySeconds = 1.0;        // from a load request to its result
  double initialiseSeconds = 0.5;     // from Initialize to its completion
  double videoSeconds = 5.0;          // a reward video or rewarded interstitial plays this long
  double appOpenSeconds = 4.0;        // an app-open ad closes itself after this long
  double rewardAmount = 1.0;
  std::string rewardType = "coins";
  uint64_t seed = 1;                  // which loads fill, when fill is between 0 and 1
};

class Ads {
 public:
  static AdSettings settings;  // read when a provider is made

  // The provider, made from `settings` on first use.
  static AdProvider& Provider();
  // Replaces the provider (nullptr: a new one from settings on next use) and tells
  // `providerChanged`, whose listeners start over with the new one.
  static void SetProvider(std::unique_ptr<AdProvider> provider);
  static std::unique_ptr<AdProvider> MakeProvider(const std::string& name);  // nullptr if unknown
  static inline Event<> providerChanged;

  static void Reset();  // drops the provider (tests)
};

}  // namespace engine
