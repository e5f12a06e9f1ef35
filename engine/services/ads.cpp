/*
 * Keeps one provider in a single slot behind the static facade, building it by name from the
 * settings the first time it is asked for. Replacing or resetting destroys the old one, so a
 * reference from Provider() must not be kept across either.
 */
#include "engine/services/ads.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/local_ads.h"

namespace engine {
namespace {
std::unique_ptr<AdProvider>& Current() {
  static std::unique_ptr<AdProvider> p;
  return p;
}
}  // namespace

const char* ToString(AdKind k) {
  switch (k) {
    case AdKind::RewardedVideo: return "rewarded";
    case AdKind::RewardedInterstitial: return "interstitial";
    case AdKind::AppOpen: return "appOpen";
  }
  return "?";
}

double AdPresentation::remaining(double now) const {
  // Zero also stands for an ad with no set length, not only one that has run out. With startedAt
  // 10 and seconds 5, now 12 gives 3 and now 16 gives 0, not -1.
  if (!showing || seconds <= 0) return 0;
  return std::max(0.0, startedAt + seconds - now);
}

std::unique_ptr<AdProvider> Ads::MakeProvider(const std::string& name) {
  if (name == "house") return MakeHouseAdProvider(settings);
  if (name == "scripted") return MakeScriptedAdProvider(settings);
  return nullptr;
}

AdProvider& Ads::Provider() {
  auto& p = Current();
  if (!p) {
    p = MakeProvider(settings.provider);
    if (!p) {
      Log::Info("ads: unknown provider '" + settings.provider + "', using house ads");
      // MakeProvider knows this name, so the dereference below has a provider even when the
      // settings name a wrong one.
      p = MakeProvider("house");
    }
  }
  return *p;
}

void Ads::SetProvider(std::unique_ptr<AdProvider> provider) {
  // The slot changes before the event, so listeners that call Provider() reach the new one, or
  // build it after a nullptr.
  Current() = std::move(provider);
  providerChanged.Raise();
}

// Unlike SetProvider, this raises no providerChanged.
void Ads::Reset() { Current().reset(); }

}  // namespace engine
