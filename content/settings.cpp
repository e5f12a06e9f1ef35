/*
 * Turns JSON settings text into the static settings of the game, the cross-promotion and the ad
 * service. ApplySettingsFile reads the file and hands its text to ApplySettings, which warns about
 * unknown keys and then runs the section readers. Values are read into local copies that start
 * from the current settings, so an absent key keeps what was there. The first bad value stops the
 * reading, and its message reaches the caller through an error pointer that may be null.
 * UnknownSettings gives the same list of unknown keys as data, without changing or logging
 * anything.
 */
#include "content/settings.h"

#include <algorithm>
#include <cstddef>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/quote.h"
#include "engine/services/ads.h"
#include "game/core/AtomicFile.h"
#include "game/core/GameSettings.h"
#include "game/services/CrossPromotionSettings.h"

namespace content {
namespace {

using nlohmann::json;

// Reads section.key as text when present; false when present with another type.
bool ReadText(const json& doc, const char* section, const char* key, std::string& out, std::string* error) {
  // A missing section or key counts as success and leaves `out` alone, so callers load it with the
  // current value first. JSON null counts as present: {"webPages": {"privacyPolicy": null}} is
  // refused with "webPages.privacyPolicy" named in the message. Empty text is accepted.
  auto s = doc.find(section);
  if (s == doc.end()) return true;
  if (!s->is_object()) {
    if (error) *error = std::string("settings: \"") + section + "\" must be an object";
    return false;
  }
  auto v = s->find(key);
  if (v == s->end()) return true;
  if (!v->is_string()) {
    if (error) *error = std::string("settings: \"") + section + "." + key + "\" must be text";
    return false;
  }
  out = v->get<std::string>();
  return true;
}

// Reads section.key as true or false when present; false when present with another type.
bool ReadBool(const json& doc, const char* section, const char* key, bool& out, std::string* error) {
  auto s = doc.find(section);
  if (s == doc.end() || !s->is_object()) return true;
  auto v = s->find(key);
  if (v == s->end()) return true;
  if (!v->is_boolean()) {
    if (error) *error = std::string("settings: \"") + section + "." + key + "\" must be true or false";
    return false;
  }
  out = v->get<bool>();
  return true;
}

// Reads section.key as a positive number when present; false when present and not one.
bool ReadPositive(const json& doc, const char* section, const char* key, double& out, std::string* error) {
  // A section that is not an object passes here without a message. ApplyCrossPromotion calls
  // ReadText on the same section first, and that call refuses it, so keep a ReadText ahead of the
  // number reads.
  auto s = doc.find(section);
  if (s == doc.end() || !s->is_object()) return true;
  auto v = s->find(key);
  if (v == s->end()) return true;
  // The type test must come first, because get<double>() throws on a value that is not a number.
  // The upper bound of 1e9 keeps the later casts to size_t and int in range; 0, -5 and 2e9 all end
  // in the same message.
  if (!v->is_number() || !(v->get<double>() > 0) || v->get<double>() > 1e9) {
    if (error) *error = std::string("settings: \"") + section + "." + key + "\" must be a positive number";
    return false;
  }
  out = v->get<double>();
  return true;
}

// The promotion feed's addresses and limits, checked whole before any is taken.
bool ApplyCrossPromotion(const json& doc, std::string* error) {
  using S = game::CrossPromotionSettings;
  std::string feed = S::feedUrl, reach = S::reachabilityUrl, store = S::storePageTemplate;
  double connect = S::connectTimeoutSeconds, total = S::requestTimeoutSeconds;
  // The byte limits pass through double because ReadPositive handles that type alone. Whole
  // numbers up to its 1e9 bound are exact in a double, so nothing is lost on the way back to
  // size_t.
  double feedBytes = static_cast<double>(S::maxFeedBytes), pictureBytes = static_cast<double>(S::maxPictureBytes);
  double side = S::maxPictureSide;
  const char* k = "crossPromotion";
  // The || chain stops at the first reader that fails, so the error describes that key and the
  // later ones are not looked at. The static settings are still untouched when this returns false.
  if (!ReadText(doc, k, "feedUrl", feed, error) || !ReadText(doc, k, "reachabilityUrl", reach, error) ||
      !ReadText(doc, k, "storePageTemplate", store, error) ||
      !ReadPositive(doc, k, "connectTimeoutSeconds", connect, error) ||
      !ReadPositive(doc, k, "requestTimeoutSeconds", total, error) ||
      !ReadPositive(doc, k, "maxFeedBytes", feedBytes, error) ||
      !ReadPositive(doc, k, "maxPictureBytes", pictureBytes, error) ||
      !ReadPositive(doc, k, "maxPictureSide", side, error))
    return false;
  S::feedUrl = feed;
  S::reachabilityUrl = reach;
  S::storePageTemplate = store;
  S::connectTimeoutSeconds = connect;
  S::requestTimeoutSeconds = total;
  S::maxFeedBytes = static_cast<size_t>(feedBytes);
  S::maxPictureBytes = static_cast<size_t>(pictureBytes);
  // A side above 8192 is lowered rather than refused: 20000 is stored as 8192, while 512 stays
  // 512.
  S::maxPictureSide = static_cast<int>(std::min(side, 8192.0));
  return true;
}

// Returns false in every case, so a check can report and leave in one statement, as in `return
// Fail(error, ...)`. It adds the "settings: " prefix itself; callers pass the text without it.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = "settings: " + why;
  return false;
}

// The "ads" section: ad-unit ids, test devices, the local providers' behaviour, the promotion
// entries the house ads show and the cross-promotion falls back on. Checked whole before
// anything is taken.
bool ReadAds(const json& doc, std::string* error) {
  auto s = doc.find("ads");
  if (s == doc.end()) return true;
  if (!s->is_object()) return Fail(error, "\"ads\" must be an object");
  const json& ads = *s;
  // Copies the whole provider struct, so fields without a key in the document carry over when it
  // is stored back at the end.
  engine::AdSettings provider = engine::Ads::settings;
  std::string rewarded = game::GameSettings::rewardedAdID, interstitial = game::GameSettings::rewardedInterstitialID,
              appOpenId = game::GameSettings::appOpenAdID;
  std::vector<std::string> devices = game::GameSettings::testDeviceIDs;
  bool appOpen = game::GameSettings::appOpenAds;
  std::vector<game::PromotionEntry> entries = game::GameSettings::promotionEntries;

  // Same contract as ReadText, but bound to the "ads" object that was checked above: an absent key
  // is a success and leaves `out` as it was.
  auto text = [&](const char* key, std::string& out) {
    auto v = ads.find(key);
    if (v == ads.end()) return true;
    if (!v->is_string()) return Fail(error, std::string("\"ads.") + key + "\" must be text");
    out = v->get<std::string>();
    return true;
  };
  // Both bounds are inclusive, so a fill of 0 or 1 passes. A fill of 1.5 is refused with "from
  // 0.000000 to 1.000000", since std::to_string prints six decimals.
  auto number = [&](const char* key, double& out, double lo, double hi) {
    auto v = ads.find(key);
    if (v == ads.end()) return true;
    if (!v->is_number() || v->get<double>() < lo || v->get<double>() > hi)
      return Fail(error, std::string("\"ads.") + key + "\" must be a number from " + std::to_string(lo) + " to " +
                             std::to_string(hi));
    out = v->get<double>();
    return true;
  };
  if (!text("rewardedAdID", rewarded) || !text("rewardedInterstitialID", interstitial) ||
      !text("appOpenAdID", appOpenId) || !text("provider", provider.provider) ||
      !number("fill", provider.fill, 0, 1) || !number("latencySeconds", provider.latencySeconds, 0, 60) ||
      !number("initialiseSeconds", provider.initialiseSeconds, 0, 60) ||
      !number("videoSeconds", provider.videoSeconds, 0.5, 120) ||
      !number("appOpenSeconds", provider.appOpenSeconds, 0.5, 120))
    return false;
  // Tests the resulting value, so a provider name carried over from the current settings must be
  // one of the two as well. The comparison is case-sensitive: "House" is refused.
  if (provider.provider != "house" && provider.provider != "scripted")
    return Fail(error, "\"ads.provider\" must be \"house\" or \"scripted\"");
  if (auto v = ads.find("appOpen"); v != ads.end()) {
    if (!v->is_boolean()) return Fail(error, "\"ads.appOpen\" must be true or false");
    appOpen = v->get<bool>();
  }
  if (auto v = ads.find("testDeviceIDs"); v != ads.end()) {
    if (!v->is_array()) return Fail(error, "\"ads.testDeviceIDs\" must be a list of texts");
    // A list in the document replaces the current one instead of adding to it, and an empty list
    // leaves no test devices. Only the local copy is cleared, so a bad element further on does not
    // cost the stored list.
    devices.clear();
    for (const json& id : *v) {
      if (!id.is_string()) return Fail(error, "\"ads.testDeviceIDs\" must be a list of texts");
      devices.push_back(id.get<std::string>());
    }
  }
  if (auto v = ads.find("promotion"); v != ads.end()) {
    if (!v->is_array()) return Fail(error, "\"ads.promotion\" must be a list of entries");
    entries.clear();
    for (const json& e : *v) {
      if (!e.is_object()) return Fail(error, "\"ads.promotion\" entries must be objects");
      game::PromotionEntry entry;
      // Pairs each JSON key with a pointer to the entry's field, so one loop fills all five. The
      // pointers refer to this `entry`, which is why it is moved into the list only after the
      // loop. An absent field stays empty and is judged below.
      for (auto [key, field] : {std::pair{"title", &entry.title}, std::pair{"storeId", &entry.storeId},
                                std::pair{"picture", &entry.picture}, std::pair{"icon", &entry.icon},
                                std::pair{"tagline", &entry.tagline}}) {
        auto f = e.find(key);
        if (f == e.end()) continue;
        if (!f->is_string()) return Fail(error, std::string("\"ads.promotion\" entry field \"") + key + "\" must be text");
        *field = f->get<std::string>();
      }
      if (entry.title.empty() || entry.storeId.empty()) return Fail(error, "a promotion entry needs a title and a storeId");
      // The icon name is derived only when a picture is given without one: picture "river" yields
      // icon "river_icon". An entry with neither keeps both empty.
      if (entry.icon.empty() && !entry.picture.empty()) entry.icon = entry.picture + "_icon";
      entries.push_back(std::move(entry));
    }
  }
  // From here on nothing is refused. A new key needs its check above this point, or a late failure
  // would leave the ad settings half changed.
  engine::Ads::settings = provider;
  game::GameSettings::rewardedAdID = rewarded;
  game::GameSettings::rewardedInterstitialID = interstitial;
  game::GameSettings::appOpenAdID = appOpenId;
  game::GameSettings::testDeviceIDs = devices;
  game::GameSettings::appOpenAds = appOpen;
  game::GameSettings::promotionEntries = entries;
  return true;
}

// Every key the readers above take, as "section.key".
const std::set<std::string>& KnownKeys() {
  // Built once, on the first call. A key added to a reader must be added here too, or its value is
  // applied while the log says it is ignored. The part before the dot also defines which sections
  // exist.
  static const std::set<std::string> keys = {
      "application.identifier", "intro.playMovie", "webPages.privacyPolicy", "webPages.developerStorePage",
      "crossPromotion.feedUrl", "crossPromotion.reachabilityUrl", "crossPromotion.storePageTemplate",
      "crossPromotion.connectTimeoutSeconds", "crossPromotion.requestTimeoutSeconds", "crossPromotion.maxFeedBytes",
      "crossPromotion.maxPictureBytes", "crossPromotion.maxPictureSide", "ads.provider", "ads.rewardedAdID",
      "ads.rewardedInterstitialID", "ads.appOpenAdID", "ads.testDeviceIDs", "ads.fill", "ads.latencySeconds",
      "ads.initialiseSeconds", "ads.videoSeconds", "ads.appOpenSeconds", "ads.appOpen", "ads.promotion"};
  return keys;
}

// Looks two levels deep: section names, then the keys inside them. With {"ads": {"fil": 1},
// "extra": {"a": 1}} the result is "ads.fil" and "extra"; an unknown section is listed once,
// without its keys. Fields inside a promotion entry are not examined.
std::vector<std::string> UnknownKeys(const json& doc) {
  std::set<std::string> sections;
  for (const std::string& known : KnownKeys()) sections.insert(known.substr(0, known.find('.')));
  std::vector<std::string> unknown;
  for (const auto& [section, value] : doc.items()) {
    if (!sections.count(section)) {
      unknown.push_back(section);
      continue;
    }
    if (!value.is_object()) continue;  // refused by its reader
    for (const auto& [key, ignored] : value.items())
      if (!KnownKeys().count(section + "." + key)) unknown.push_back(section + "." + key);
  }
  return unknown;
}

}  // namespace

// Text that does not parse, or whose top level is not an object, also gives an empty list, so an
// empty result does not mean the text is valid. ApplySettings is the call that reports such text.
std::vector<std::string> UnknownSettings(std::string_view jsonText) {
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {};
  return UnknownKeys(doc);
}

bool ApplySettings(std::string_view jsonText, std::string* error) {
  // The false argument turns off parse exceptions; malformed text comes back as a discarded value,
  // which the next test catches together with arrays and plain values.
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (error) *error = "settings: not a JSON object";
    return false;
  }
  // A misspelt key would otherwise be dropped without a word, its setting left as it was.
  for (const std::string& name : UnknownKeys(doc))
    engine::Log::Warning("settings: " + engine::Quote(name) + " is not a setting; it is ignored");
  // These four stay in locals until ReadAds has passed too, so a bad "ads" section leaves the
  // identifier, the web pages and the intro flag unchanged.
  std::string identifier = game::GameSettings::applicationIdentifier;
  std::string privacy = game::GameSettings::privacyPolicyUrl;
  std::string developer = game::GameSettings::developerPageUrl;
  bool intro = game::GameSettings::playIntroMovie;
  if (!ReadText(doc, "application", "identifier", identifier, error) ||
      !ReadBool(doc, "intro", "playMovie", intro, error) ||
      !ReadText(doc, "webPages", "privacyPolicy", privacy, error) ||
      !ReadText(doc, "webPages", "developerStorePage", developer, error) ||
      !ApplyCrossPromotion(doc, error))
    return false;
  if (!ReadAds(doc, error)) return false;
  game::GameSettings::applicationIdentifier = identifier;
  game::GameSettings::privacyPolicyUrl = privacy;
  game::GameSettings::developerPageUrl = developer;
  game::GameSettings::playIntroMovie = intro;
  return true;
}

bool ApplySettingsFile(const std::string& path, std::string* error) {
  // 1 << 20 is 1,048,576 bytes, the "1 MiB" named in the message below; change the two together.
  constexpr std::size_t kMaxBytes = std::size_t{1} << 20;  // far above any settings file
  game::FileRead file = game::ReadRegularFile(path, kMaxBytes);
  if (file.status != game::ReadStatus::Ok) {
    // The reasons are appended in brackets after the path, so a directory gives "cannot read
    // <path> (not a regular file)", followed by the reader's own text when it has any.
    if (error) {
      *error = "settings: cannot read " + path;
      if (file.status == game::ReadStatus::NotRegular) *error += " (not a regular file)";
      if (file.status == game::ReadStatus::TooLarge) *error += " (larger than 1 MiB)";
      if (!file.error.empty()) *error += " (" + file.error + ")";
    }
    return false;
  }
  // Errors from here on name the section or key but not the path, so a caller that reads several
  // files has to add it.
  return ApplySettings(file.text, error);
}

}  // namespace content
