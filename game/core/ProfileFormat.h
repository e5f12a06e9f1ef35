// The text format of the profile file: records "key : value : type" joined by " ; ", with ":"
// and ";" escaped in keys and values. Pure functions; ProfileStore reads and writes the file.
// Parsing accepts any bytes: damaged records are skipped with a log line, never a crash, and
// blanks an editor adds around keys, types, numbers and at the end of the file are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/ProfileTable.h"

namespace game {

inline constexpr std::string_view kRecordSeparator = " ; ";
inline constexpr std::string_view kFieldSeparator = " : ";

std::string EscapeProfileText(std::string_view text);
std::string UnescapeProfileText(std::string_view text);

// Splits on every occurrence of sep, keeping empty parts ("" gives one empty part).
std::vector<std::string_view> SplitProfileText(std::string_view text, std::string_view sep);

std::string SerializeProfile(const ProfileTable& table);

struct ParsedProfile {
  ProfileTable table;
  // Some record could not be taken over exactly (skipped, cut short or a repeated key): a
  // rewrite would not reproduce the file, so the store keeps a copy of it first.
  bool damaged = false;
};

ParsedProfile ParseProfile(std::string_view text);

}  // namespace game
