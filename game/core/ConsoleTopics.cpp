/*
 * Turns the profile and session state into two console topics that can be printed and set by key.
 * Each topic is a table of named fields, and each field carries a getter that yields JSON and a
 * setter that parses console text. Printing walks a table and calls the getters. Setting splits
 * the key into name and indices, finds the name in the table and hands the indices and value to
 * that field's setter. An empty string travels back as success, other text as the error. Only a
 * successful profile change also writes the profile to disk.
 */
#include "game/core/ConsoleTopics.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/inspector.h"
#include "engine/core/quote.h"
#include "engine/core/time.h"
#include "game/core/Constants.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"

namespace game {
namespace {

using nlohmann::json;

// A console key: a field name with optional indices ("unlockLevelsArrays.1", "LevelsStars[3][0]").
struct Key {
  std::string name;
  std::vector<int> index;
};

// Takes the text only when all of it is one number in range: "12" and "-3" parse, while "", "12a",
// " 12", "+3" and a value too big for int give nullopt.
std::optional<int> ParseInt(std::string_view t) {
  int v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}

// std::from_chars also reads "inf" and "nan", so the isfinite test is what keeps those out of the
// game state.
std::optional<float> ParseFloat(std::string_view t) {
  float v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size() || t.empty() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> ParseBool(std::string_view t) {
  if (t == "true" || t == "True" || t == "1") return true;
  if (t == "false" || t == "False" || t == "0") return false;
  return std::nullopt;
}

// Splits at the first '.' or '[' and then reads one index per turn. For "LevelsStars[3][0]" the
// name ends at 11, the first index runs from 12 to the ']' at 13, and stepping over that bracket
// leaves cut on the next '[' at 14; the result is index {3, 0}. An empty or non-numeric index, as
// in "name.", refuses the whole key. Range checks are left to the field.
std::optional<Key> ParseKey(std::string_view text) {
  Key key;
  std::size_t cut = text.find_first_of(".[");
  key.name = std::string(text.substr(0, cut));
  while (cut != std::string_view::npos && cut < text.size()) {
    std::size_t start = cut + 1;
    std::size_t end = text.find_first_of(".[]", start);
    auto i = ParseInt(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!i) return std::nullopt;
    key.index.push_back(*i);
    if (end != std::string_view::npos && text[end] == ']') ++end;
    cut = end;
  }
  return key;
}

// Tries the exact, case-sensitive name first, then the number. For GameMode both "MaxKill" and "2"
// give MaxKill. A number counts only if it equals a listed value, so "9" is refused instead of
// being cast into an enum value that does not exist.
template <class E, std::size_t N>
std::optional<E> ParseEnum(std::string_view t, const E (&values)[N]) {
  for (E v : values)
    if (ToString(v) == t) return v;
  if (auto i = ParseInt(t))
    for (E v : values)
      if (static_cast<int>(v) == *i) return v;
  return std::nullopt;
}

// One settable field: reads itself as JSON and takes a console value (indices already split off).
struct Field {
  // The getter reads the live variable at each call, so a printed topic shows the current state
  // and not the state when the table was built.
  std::function<json()> get;
  // Returns an empty string when the value was stored, otherwise the message for the console.
  std::function<std::string(const std::vector<int>& index, std::string_view value)> set;
};

std::string Bad(std::string_view what, std::string_view value) {
  return engine::Quote(value) + " is not " + std::string(what);
}

// Both lambdas keep a reference to target, so the variable must outlive the Field; the tables
// below pass static members. The parser is chosen at compile time from T: bool, float, and
// anything else as a whole number. The target is assigned only after a successful parse, so a bad
// value leaves the old one in place.
template <class T>
Field Scalar(T& target) {
  Field f;
  f.get = [&target] { return json(target); };
  f.set = [&target](const std::vector<int>& index, std::string_view value) -> std::string {
    if (!index.empty()) return "this field takes no index";
    if constexpr (std::is_same_v<T, bool>) {
      auto v = ParseBool(value);
      if (!v) return Bad("true or false", value);
      target = *v;
    } else if constexpr (std::is_same_v<T, float>) {
      auto v = ParseFloat(value);
      if (!v) return Bad("a number", value);
      target = *v;
    } else {
      auto v = ParseInt(value);
      if (!v) return Bad("a whole number", value);
      target = *v;
    }
    return "";
  };
  return f;
}

// Needs exactly one index, so "unlockLevelsArrays.1" reaches slot 1 and the bare name is refused.
// The range is checked before the slot is referenced. The element then goes through a temporary
// Scalar with no indices, which gives arrays the same parsing and messages as single fields.
template <class T, std::size_t N>
Field Array(std::array<T, N>& target) {
  Field f;
  f.get = [&target] { return json(target); };
  f.set = [&target](const std::vector<int>& index, std::string_view value) -> std::string {
    if (index.size() != 1 || index[0] < 0 || index[0] >= static_cast<int>(N))
      return "give one index from 0 to " + std::to_string(N - 1);
    std::vector<int> none;
    T& slot = target[static_cast<std::size_t>(index[0])];
    return Scalar(slot).set(none, value);
  };
  return f;
}

// The two-dimensional case: "LevelsStars[3][0]" sets row 3, column 0. Both indices are checked
// before the array is touched, and the empty list passed on satisfies Scalar's rule that it takes
// no index.
Field Stars() {
  Field f;
  f.get = [] { return json(UserPrefs::LevelsStars); };
  f.set = [](const std::vector<int>& index, std::string_view value) -> std::string {
    if (index.size() != 2 || index[0] < 0 || index[0] >= UserPrefs::kLevelCount || index[1] < 0 || index[1] > 1)
      return "give a level index 0 to 23 and a column 0 or 1";
    return Scalar(UserPrefs::LevelsStars[index[0]][index[1]]).set({}, value);
  };
  return f;
}

// Keeps references to both the variable and the list of values, so the list needs static lifetime,
// as the constexpr arrays below have. Prints the name, not the number.
template <class E, std::size_t N>
Field Enum(E& target, const E (&values)[N]) {
  Field f;
  f.get = [&target] { return json(std::string(ToString(target))); };
  f.set = [&target, &values](const std::vector<int>& index, std::string_view value) -> std::string {
    if (!index.empty()) return "this field takes no index";
    auto v = ParseEnum(value, values);
    if (!v) return Bad("one of the names of this field", value);
    target = *v;
    return "";
  };
  return f;
}

// These lists decide what the console accepts: an enumerator left out of its list is refused both
// by name and by number, so a new one has to be added here too.
constexpr GameMode kModes[] = {GameMode::CAREER, GameMode::MASSACRE, GameMode::MaxKill, GameMode::OtherTarget};
constexpr Constants::LevelType kLevelTypes[] = {Constants::LevelType::HUMAN_KILLING,
                                                Constants::LevelType::BOAT_DESTRUCTION,
                                                Constants::LevelType::ANIMAL_KILLING,
                                                Constants::LevelType::Other_Target};
constexpr Variables::ButtonClick kClicks[] = {Variables::ButtonClick::NONE, Variables::ButtonClick::MASSACRE_MODE,
                                              Variables::ButtonClick::UNLOCK_TEXTURE};
constexpr RewardType kRewards[] = {
    RewardType::LEVEL_UNLOCK,   RewardType::MASSACRE_MODE_UNLOCK, RewardType::MaxKill_Mode_Unlock,
    RewardType::GET_COIN_Pack0, RewardType::GET_COIN_Pack1,       RewardType::GET_COIN_Pack2,
    RewardType::GET_COIN_Pack3, RewardType::UNLOCK_TEXTURE,       RewardType::LEVEL_FAIL_SKIP,
    RewardType::ADD_TIME,       RewardType::BUY_ATTACK};

using FieldTable = std::vector<std::pair<std::string, Field>>;

// Built on the first call and kept for the life of the process. The strings are the keys typed at
// the console, so renaming one changes the commands scripts must use.
const FieldTable& ProfileFields() {
  static const FieldTable table = {
      {"playerUnlockArray", Array(UserPrefs::playerUnlockArray)},
      {"unlockLevelsArrays", Array(UserPrefs::unlockLevelsArrays)},
      {"LevelsStars", Stars()},
      {"totalCoins", Scalar(UserPrefs::totalCoins)},
      {"tutorialLevel", Scalar(UserPrefs::tutorialLevel)},
      {"isTutorialFinished", Scalar(UserPrefs::isTutorialFinished)},
      {"fireballAttack", Scalar(UserPrefs::fireballAttack)},
      {"projectileAttack", Scalar(UserPrefs::projectileAttack)},
      {"VideoPack1Counter", Scalar(UserPrefs::VideoPack1Counter)},
      {"VideoPack2Counter", Scalar(UserPrefs::VideoPack2Counter)},
      {"VideoPack3Counter", Scalar(UserPrefs::VideoPack3Counter)},
      {"isMassacreModeUnlock", Scalar(UserPrefs::isMassacreModeUnlock)},
      {"isMaxKillModeUnlock", Scalar(UserPrefs::isMaxKillModeUnlock)},
      {"isMegaKillModeAvailable", Scalar(UserPrefs::isMegaKillModeAvailable)},
      {"isSound", Scalar(UserPrefs::isSound)},
      {"isMusic", Scalar(UserPrefs::isMusic)},
      {"currentEpisode", Scalar(UserPrefs::currentEpisode)},
      {"currentLevel", Scalar(UserPrefs::currentLevel)},
      {"playerID", Scalar(UserPrefs::playerID)},
      {"episodeUnlockArray", Array(UserPrefs::episodeUnlockArray)},
      {"leaderboardKills", Scalar(UserPrefs::leaderboardKills)},
  };
  return table;
}

// Goes through engine::Time's functions instead of a reference so that the engine's own range
// check runs before the scale is set. An index turns the value into nullopt and ends in the same
// message as a bad number.
Field TimeScale() {
  Field f;
  f.get = [] { return json(engine::Time::timeScale()); };
  f.set = [](const std::vector<int>& index, std::string_view value) -> std::string {
    auto v = index.empty() ? ParseFloat(value) : std::nullopt;
    if (!v || !engine::Time::IsValidTimeScale(*v)) return Bad("a number from 0 to 100", value);
    engine::Time::setTimeScale(*v);
    return "";
  };
  return f;
}

const FieldTable& SessionFields() {
  static const FieldTable table = {
      {"_gameMode", Enum(Variables::_gameMode, kModes)},
      {"currentMissionCount", Scalar(Variables::currentMissionCount)},
      {"isPaused", Scalar(Variables::isPaused)},
      {"rewardType", Enum(Variables::rewardType, kRewards)},
      {"currentButtonClick", Enum(Variables::currentButtonClick, kClicks)},
      {"currentDeviceMemorySize", Scalar(Variables::currentDeviceMemorySize)},
      {"currentLevelType", Enum(Constants::currentLevelType, kLevelTypes)},
      {"timeScale", TimeScale()},
  };
  return table;
}

// nlohmann::json sorts object keys, so the output is in name order, whatever the order of the
// table.
json PrintAll(const FieldTable& table) {
  json out = json::object();
  for (const auto& [name, field] : table) out[name] = field.get();
  return out;
}

// An unreadable key and an unknown name give different messages. The search is linear and stops at
// the first match, so names within a table must be unique.
std::string SetOne(const FieldTable& table, std::string_view keyText, std::string_view value) {
  auto key = ParseKey(keyText);
  if (!key) return "cannot read the key " + engine::Quote(keyText);
  for (const auto& [name, field] : table)
    if (name == key->name) return field.set(key->index, value);
  return "no field " + engine::Quote(key->name);
}

}  // namespace

void RegisterCoreConsoleTopics() {
  engine::Inspector::RegisterPrint("profile", [](std::string_view) { return PrintAll(ProfileFields()); });
  engine::Inspector::RegisterPrint("session", [](std::string_view) { return PrintAll(SessionFields()); });
  engine::Inspector::RegisterSet("profile", [](std::string_view key, std::string_view value) {
    std::string error = SetOne(ProfileFields(), key, value);
    if (error.empty()) UserPrefs::Save();  // every profile change is saved
    return error;
  });
  // Session values live only in memory, so unlike the profile topic nothing is saved here.
  engine::Inspector::RegisterSet("session", [](std::string_view key, std::string_view value) {
    return SetOne(SessionFields(), key, value);
  });
}

}  // namespace game
