#include "content/settings.h"

#include <algorithm>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "game/core/AtomicFile.h"
#include "game/core/GameSettings.h"
#include "game/services/CrossPromotionSettings.h"

namespace content {
namespace {

using nlohmann::json;

// Reads section.key as text when present; false when present with another type.
bool ReadText(const json& doc, const char* section, const char* key, std::string& out, std::string* error) {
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
  auto s = doc.find(section);
  if (s == doc.end() || !s->is_object()) return true;
  auto v = s->find(key);
  if (v == s->end()) return true;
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
  double feedBytes = static_cast<double>(S::maxFeedBytes), pictureBytes = static_cast<double>(S::maxPictureBytes);
  double side = S::maxPictureSide;
  const char* k = "crossPromotion";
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
  S::maxPictureSide = static_cast<int>(std::min(side, 8192.0));
  return true;
}

}  // namespace

bool ApplySettings(std::string_view jsonText, std::string* error) {
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (error) *error = "settings: not a JSON object";
    return false;
  }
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
  game::GameSettings::applicationIdentifier = identifier;
  game::GameSettings::privacyPolicyUrl = privacy;
  game::GameSettings::developerPageUrl = developer;
  game::GameSettings::playIntroMovie = intro;
  return true;
}

bool ApplySettingsFile(const std::string& path, std::string* error) {
  constexpr std::size_t kMaxBytes = std::size_t{1} << 20;  // far above any settings file
  game::FileRead file = game::ReadRegularFile(path, kMaxBytes);
  if (file.status != game::ReadStatus::Ok) {
    if (error) {
      *error = "settings: cannot read " + path;
      if (file.status == game::ReadStatus::NotRegular) *error += " (not a regular file)";
      if (file.status == game::ReadStatus::TooLarge) *error += " (larger than 1 MiB)";
      if (!file.error.empty()) *error += " (" + file.error + ")";
    }
    return false;
  }
  return ApplySettings(file.text, error);
}

}  // namespace content
