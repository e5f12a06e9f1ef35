// Settings the game leaves to its configuration (content/settings.json, or --config): outside
// web pages, the application's own identifier, whether the intro movie plays, the ad-unit ids and
// the built-in promotion entries. Filled once at start-up, read-only afterwards.
#pragma once

#include <string>
#include <vector>

namespace game {

// A game the house ads and the cross-promotion fall-back advertise: one list for both, one entry
// of it this very game (its storeId is applicationIdentifier).
struct PromotionEntry {
  std::string title;
  std::string storeId;    // the store identifier (bundle id) of the promoted game
  std::string picture{};  // the generated picture's texture name (wide)
  std::string icon{};     // the generated square icon's texture name; picture + "_icon" unless set
  std::string tagline{};  // ({}: a braced list may leave these out without a warning)
};

struct GameSettings {
  static inline std::string applicationIdentifier = "com.crocodilecoast.game";
  static inline std::string privacyPolicyUrl;  // opened by the main menu's "PrivacyPolicy"
  static inline std::string developerPageUrl;  // the developer's store page, "MoreGames"
  static inline bool playIntroMovie = true;    // the start scene plays the intro movie (--no-intro: off)

  static inline std::string rewardedAdID = "house-rewarded";
  static inline std::string rewardedInterstitialID = "house-rewarded-interstitial";
  static inline std::string appOpenAdID = "house-app-open";
  static inline std::vector<std::string> testDeviceIDs;
  static inline bool appOpenAds = true;  // false: no app-open ads (scripted runs, timing tests)

  static inline std::vector<PromotionEntry> promotionEntries;
};

}  // namespace game
