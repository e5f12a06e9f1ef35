// Test fixture for the ad flows: the real content booted from the start scene with the scripted
// ad provider (or the house one), analytics recorded in memory and the log captured.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/services/local_ads.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/services/AdmobManager.h"
#include "game/services/AdsCaller.h"
#include "game/services/AppOpenAdManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/MenuWorld.h"

namespace game::testing {

class AdsWorld : public MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    GameSettings::appOpenAds = false;
    AppOpenAdManager::isShowingAd = false;  // a process-wide flag: one test's open ad must not reach the next
    auto recording = std::make_unique<engine::RecordingAnalyticsProvider>();
    analytics = recording.get();
    engine::Analytics::SetProvider(std::move(recording));
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    MenuWorld::TearDown();
    engine::Ads::Reset();
  }
  void UseScripted() { engine::Ads::SetProvider(engine::MakeScriptedAdProvider(engine::Ads::settings)); }
  engine::AdProvider& Ads() { return engine::Ads::Provider(); }
  void Set(const char* key, const char* value) { ASSERT_EQ(Ads().Set(key, value), ""); }

  std::vector<std::string> AdEvents() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events)
      if (e.rfind("ad ", 0) == 0) out.push_back(e);
    return out;
  }
  // Counts lines containing the text, so a line that repeats it still counts once.
  int LogCount(const std::string& text) const {
    const auto& lines = engine::Log::Captured();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text.find(text) != std::string::npos; }));
  }
  std::vector<std::string> ShownSubMenus() const { return Print("menus")["subMenus"]; }
  void AskForReward() { AdsCaller::instance->ShowRewardedAd(); }

  engine::RecordingAnalyticsProvider* analytics = nullptr;
};

}  // namespace game::testing
