/*
 * Connects console topics to the ad provider and the application's pause state. Printing merges
 * the provider's own description with the managers' flags, while the set and command handlers act
 * on the current provider. Handlers return an empty string on success and a message otherwise.
 */
#include "game/services/AdsConsoleTopics.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/inspector.h"
#include "engine/services/ads.h"
#include "game/core/GameSettings.h"
#include "game/services/AdmobManager.h"
#include "game/services/AppOpenAdManager.h"

namespace game {
namespace {

using Args = std::vector<std::string>;

nlohmann::json PrintAds() {
  nlohmann::json j = engine::Ads::Provider().Describe();
  const AdmobManager* m = AdmobManager::Instance.get();
  // Without a manager this and the next value are false, so printing works before one exists.
  j["isAdmobInitialized"] = m && m->_isAdmobInitialized;
  j["rewardedInterstitialHeld"] = m && m->rewardedInterstitialAd != nullptr;
  j["isShowingAd"] = AppOpenAdManager::isShowingAd;
  j["isInterstialAdPresent"] = AppOpenAdManager::isInterstialAdPresent;
  j["appOpen"] = GameSettings::appOpenAds;
  j["applicationPaused"] = engine::Application::isPaused();
  return j;
}

std::string SetAds(std::string_view key, std::string_view value) {
  // "provider" is handled here because it replaces the object that would receive the other keys.
  // An unknown name returns before the swap and leaves the current provider in place.
  if (key == "provider") {
    auto made = engine::Ads::MakeProvider(std::string(value));
    if (!made) return "provider must be house or scripted";
    engine::Ads::SetProvider(std::move(made));
    return "";
  }
  return engine::Ads::Provider().Set(std::string(key), std::string(value));
}

std::string AdsCommand(const Args& a) {
  // The command's own name is the first argument, so "ads watch" arrives as two entries.
  if (a.size() == 2 && a[1] == "watch") {
    engine::Ads::Provider().FinishShownAd();
    return "";
  }
  if (a.size() == 2 && a[1] == "close") {
    engine::Ads::Provider().CloseShownAd();
    return "";
  }
  return "ads: usage: ads watch|close";
}

std::string AppCommand(const Args& a) {
  if (a.size() == 2 && (a[1] == "pause" || a[1] == "resume")) {
    // Feeds the pause state directly, so resume handling such as the app-open ad can be tried
    // without leaving the application.
    engine::Application::NoteSystemPause(a[1] == "pause");
    return "";
  }
  return "app: usage: app pause|resume";
}

}  // namespace

void RegisterAdsConsoleTopics() {
  engine::Inspector::RegisterPrint("ads", [](std::string_view) { return PrintAds(); });
  engine::Inspector::RegisterSet("ads", SetAds);
  engine::Inspector::RegisterCommand("ads", AdsCommand);
  engine::Inspector::RegisterCommand("app", AppCommand);
}

}  // namespace game
