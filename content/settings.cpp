#include "content/settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/core/GameSettings.h"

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
  if (!ReadText(doc, "application", "identifier", identifier, error) ||
      !ReadText(doc, "webPages", "privacyPolicy", privacy, error) ||
      !ReadText(doc, "webPages", "developerStorePage", developer, error))
    return false;
  game::GameSettings::applicationIdentifier = identifier;
  game::GameSettings::privacyPolicyUrl = privacy;
  game::GameSettings::developerPageUrl = developer;
  return true;
}

bool ApplySettingsFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "settings: cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ApplySettings(text.str(), error);
}

}  // namespace content
