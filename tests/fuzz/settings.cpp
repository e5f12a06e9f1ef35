// The settings reader (the built-in settings and --config) from any bytes: it never crashes,
// and a document it refuses changes nothing.
#include "content/settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/core/GameSettings.h"
#include "game/services/CrossPromotionSettings.h"

namespace {

// Joins the settings into one comparable string. The zero bytes keep neighbours apart: without
// them "ab" + "c" and "a" + "bc" would look the same. A setting left out here could change
// unnoticed.
std::string Snapshot() {
  using game::GameSettings;
  using S = game::CrossPromotionSettings;
  return GameSettings::applicationIdentifier + '\0' + GameSettings::privacyPolicyUrl + '\0' +
         GameSettings::developerPageUrl + '\0' + S::feedUrl + '\0' + S::reachabilityUrl + '\0' + S::storePageTemplate +
         '\0' + std::to_string(S::connectTimeoutSeconds) + ' ' + std::to_string(S::requestTimeoutSeconds) + ' ' +
         std::to_string(S::maxFeedBytes) + ' ' + std::to_string(S::maxPictureBytes) + ' ' +
         std::to_string(S::maxPictureSide);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Settings are static, so an input that was applied would leak into the next run. Starting from
  // the defaults makes each input repeatable on its own.
  if (!content::ApplySettings(content::DefaultSettingsJson())) std::abort();
  const std::string before = Snapshot();
  std::string error;
  const bool applied = content::ApplySettings(text, &error);
  // A refusal must give a reason and leave each listed setting untouched.
  if (!applied && (error.empty() || Snapshot() != before)) std::abort();
  if (applied && !error.empty()) std::abort();
  return 0;
}
