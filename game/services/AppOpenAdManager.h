// The app-open ad: loaded at start, shown 8 s after start and on every return from the
// background, at most once a second, and never on the return from the game's own reward ad.
// The setting GameSettings::appOpenAds switches it off. Its flags are read and written on the
// main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/services/ads.h"

namespace game {

class AppOpenAdManager : public engine::Behaviour {
 public:
  static constexpr float kFirstShowDelay = 8.0f;  // seconds of game time after start
  static constexpr float kToggleSeconds = 1.0f;   // no second show within this

  static inline bool isShowingAd = false;
  // Set just before the game shows a full-screen ad of its own, so the return from it is not
  // taken for a return from the background.
  static inline bool isInterstialAdPresent = false;

  std::string AD_UNIT_ID;  // from the settings when empty
  std::shared_ptr<engine::AppOpenAd> ad;
  bool toggle = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void LoadAd();
  void ShowAppOpenAd();
  void AppOpenToggle();

 private:
  std::function<void()> Deferred(std::function<void(AppOpenAdManager&)> body);
  uint64_t generation_ = 0;
};

}  // namespace game
