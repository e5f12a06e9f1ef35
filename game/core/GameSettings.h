// Settings the game leaves to its configuration (content/settings.json, or --config): outside
// web pages, the application's own identifier and whether the intro movie plays. Filled once at start-up, read-only afterwards.
#pragma once

#include <string>

namespace game {

struct GameSettings {
  static inline std::string applicationIdentifier = "com.crocodilecoast.game";
  static inline std::string privacyPolicyUrl;  // opened by the main menu's "PrivacyPolicy"
  static inline std::string developerPageUrl;  // the developer's store page, "MoreGames"
  static inline bool playIntroMovie = true;    // the start scene plays the intro movie (--no-intro: off)
};

}  // namespace game
