#include "game/core/ProfileFormat.h"

#include <array>
#include <charconv>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/quote.h"

namespace game {
namespace {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

// A record quoted in a log line: control bytes shown as \xNN, long records cut.
std::string Quote(std::string_view record) { return engine::Quote(record, 120); }

// Hand-edited files gain spaces, tabs and line breaks around fields; the game never writes
// any there, so dropping them keeps a file the game wrote byte for byte.
constexpr std::string_view kBlank = " \t\r\n";

std::string_view TrimBlank(std::string_view text) {
  std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

std::string_view DropTrailingLineBreaks(std::string_view text) {
  std::size_t last = text.find_last_not_of("\r\n");
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

std::string FormatValue(const ProfileValue& v) {
  struct Text {
    std::string operator()(std::int32_t i) const { return std::to_string(i); }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(float f) const {
      std::array<char, 32> buf{};
      auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), f);
      return ec == std::errc() ? std::string(buf.data(), ptr) : std::string("0");
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Text{}, v);
}

enum class RecordResult { Ok, Skipped, Unsupported };

// A file of millions of damaged records must not write millions of log lines: the first few
// are listed, the rest counted in one line at the end.
class DamageLog {
 public:
  static constexpr int kListed = 5;
  // Counts one damaged record's line; true while it should still be written.
  bool Take() { return ++count_ <= kListed; }
  void Summary() const {
    if (count_ > kListed)
      engine::Log::Warning("PlayerPrefs:Deserialize() " + std::to_string(count_) + " damaged records in all, " +
                           std::to_string(count_ - kListed) + " not listed");
  }

 private:
  long count_ = 0;
};

// Converts one value, still escaped, by its type name. Text keeps its blanks; numbers and
// booleans do not.
RecordResult ConvertValue(std::string_view raw, std::string_view type, ProfileValue* out) {
  if (type == "System.String") {
    *out = UnescapeProfileText(raw);
    return RecordResult::Ok;
  }
  const std::string unescaped = UnescapeProfileText(TrimBlank(raw));
  const std::string_view text = unescaped;
  if (type == "System.Int32") {
    auto v = ParseNumber<std::int32_t>(text);
    if (!v) return RecordResult::Skipped;
    *out = *v;
    return RecordResult::Ok;
  }
  if (type == "System.Boolean") {
    auto v = ParseBool(text);
    if (!v) return RecordResult::Skipped;
    *out = *v;
    return RecordResult::Ok;
  }
  if (type == "System.Single") {
    auto v = ParseNumber<float>(text);
    if (!v) return RecordResult::Skipped;
    *out = *v;
    return RecordResult::Ok;
  }
  return RecordResult::Unsupported;
}

// Reads one record into the table; returns false when the record was not taken over whole.
bool ParseRecord(std::string_view record, ProfileTable& table, DamageLog& damage) {
  auto fields = SplitProfileText(record, kFieldSeparator);
  if (fields.size() < 3) {
    if (damage.Take())
      engine::Log::Warning("PlayerPrefs:Deserialize() skipped a record with " + std::to_string(fields.size()) +
                         " elements: " + Quote(record));
    return false;
  }
  bool whole = true;
  if (fields.size() > 3) {
    if (damage.Take())
      engine::Log::Warning("PlayerPrefs:Deserialize() parameterContent has " + std::to_string(fields.size()) +
                         " elements");
    whole = false;
  }
  const std::string_view type = TrimBlank(fields[2]);
  ProfileValue value;
  switch (ConvertValue(fields[1], type, &value)) {
    case RecordResult::Unsupported:
      if (damage.Take()) engine::Log::Error("Unsupported type: " + engine::Printable(type, 120));
      return false;
    case RecordResult::Skipped:
      if (damage.Take())
        engine::Log::Warning("PlayerPrefs:Deserialize() skipped a record whose value does not parse: " +
                           Quote(record));
      return false;
    case RecordResult::Ok: break;
  }
  std::string key = UnescapeProfileText(TrimBlank(fields[0]));
  if (table.Contains(key)) {
    if (damage.Take())
      engine::Log::Warning("PlayerPrefs:Deserialize() key appears twice, keeping the last: " + Quote(key));
    whole = false;
  }
  table.Set(key, std::move(value));
  return whole;
}

}  // namespace

std::string EscapeProfileText(std::string_view text) {
  return ReplaceAll(ReplaceAll(text, ":", "\\:"), ";", "\\;");
}

std::string UnescapeProfileText(std::string_view text) {
  return ReplaceAll(ReplaceAll(text, "\\:", ":"), "\\;", ";");
}

std::vector<std::string_view> SplitProfileText(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = text.find(sep, pos);
    if (hit == std::string_view::npos) break;
    parts.push_back(text.substr(pos, hit - pos));
    pos = hit + sep.size();
  }
  parts.push_back(text.substr(pos));
  return parts;
}

std::string SerializeProfile(const ProfileTable& table) {
  std::string out;
  for (const auto& [key, value] : table.entries()) {
    if (!out.empty()) out += kRecordSeparator;
    out += EscapeProfileText(key);
    out += kFieldSeparator;
    out += EscapeProfileText(FormatValue(value));
    out += kFieldSeparator;
    out += TypeName(value);
  }
  return out;
}

ParsedProfile ParseProfile(std::string_view text) {
  ParsedProfile result;
  text = DropTrailingLineBreaks(text);
  if (text.empty()) return result;
  DamageLog damage;
  // Record by record: a huge file of empty records must not become a huge list first.
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = text.find(kRecordSeparator, pos);
    const std::string_view record = text.substr(pos, hit == std::string_view::npos ? hit : hit - pos);
    if (!ParseRecord(record, result.table, damage)) result.damaged = true;
    if (hit == std::string_view::npos) break;
    pos = hit + kRecordSeparator.size();
  }
  damage.Summary();
  return result;
}

}  // namespace game
