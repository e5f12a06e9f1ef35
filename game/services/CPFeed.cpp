/*
 * Turns feed text into entries and checks identifiers, keeping no state between calls. ParseCPFeed
 * walks the "cp" array and hands each field to ReadField, and one refusal there rejects the whole
 * document. Parsing does not apply IsPlainBundleID, so a caller must check an identifier itself
 * before relying on its form.
 */
#include "game/services/CPFeed.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace game {
namespace {

constexpr size_t kMaxBundleIDLength = 150;

// True means the entry may be kept, not that a value was read: a missing or null field leaves
// `out` at its default.
template <typename T>
bool ReadField(const nlohmann::json& entry, const char* key, T& out) {
  auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return true;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
    out = it->get<std::string>();
  } else {
    if (!it->is_number_integer()) return false;
    // Tested before the signed read, where a huge unsigned value would wrap: 18446744073709551615
    // would become -1 and pass the range check below.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return false;
    int64_t v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
  }
  return true;
}

}  // namespace

bool ParseCPFeed(std::string_view text, std::vector<CPFeedEntry>& out) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  std::vector<CPFeedEntry> entries;
  auto list = doc.find("cp");
  if (list != doc.end() && !list->is_null()) {
    if (!list->is_array()) return false;
    for (const nlohmann::json& e : *list) {
      if (!e.is_object()) return false;
      CPFeedEntry cp;
      if (!ReadField(e, "gameName", cp.gameName) || !ReadField(e, "smallCpLink", cp.smallCpLink) ||
          !ReadField(e, "largeCpLink", cp.largeCpLink) || !ReadField(e, "bundleID", cp.bundleID) ||
          !ReadField(e, "active", cp.active) || !ReadField(e, "priority", cp.priority))
        return false;
      entries.push_back(std::move(cp));
    }
  }
  // Replaced only once the whole list has parsed, so a failure leaves the caller's vector
  // untouched. A document without "cp" succeeds with no entries.
  out = std::move(entries);
  return true;
}

bool IsPlainBundleID(std::string_view id) {
  if (id.empty() || id.size() > kMaxBundleIDLength) return false;
  bool segmentStart = true;
  for (char c : id) {
    if (c == '.') {
      if (segmentStart) return false;  // empty segment
      segmentStart = true;
      continue;
    }
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return false;
    segmentStart = false;
  }
  // Still true after a trailing dot: "a.b" ends with false and passes, "a." ends with true and
  // fails.
  return !segmentStart;
}

}  // namespace game
