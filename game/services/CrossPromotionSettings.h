// What the promotion feed's downloads may do, from content/settings.json ("crossPromotion") or
// --config. Filled once at start-up, read-only afterwards.
#pragma once

#include <cstddef>
#include <string>

namespace game {

struct CrossPromotionSettings {
  static inline std::string feedUrl;           // the feed document "cp.json"
  static inline std::string reachabilityUrl;   // a well-known page; reachable = online
  // The store page of a promoted game; "{id}" is replaced by its URL-encoded identifier.
  static inline std::string storePageTemplate;
  static inline double connectTimeoutSeconds = 5;
  static inline double requestTimeoutSeconds = 15;  // whole request, every download
  static inline size_t maxFeedBytes = 1 << 20;
  static inline size_t maxPictureBytes = 8 << 20;
  static inline int maxPictureSide = 4096;          // pixels
};

}  // namespace game
