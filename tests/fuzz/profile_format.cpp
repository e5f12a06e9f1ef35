// The profile format from any bytes: reading never crashes, and what was read survives a save
// and a second read unchanged, byte for byte on the second save.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/log.h"
#include "game/core/ProfileFormat.h"

namespace {

bool SameValue(const game::ProfileValue& a, const game::ProfileValue& b) {
  if (a.index() != b.index()) return false;
  // NaN never equals itself; the bits must survive all the same.
  if (const float* f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetLevel(engine::LogLevel::Off), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::ParsedProfile first = game::ParseProfile(text);
  const std::string saved = game::SerializeProfile(first.table);
  const game::ParsedProfile second = game::ParseProfile(saved);
  if (second.damaged) std::abort();  // the game's own writing reads back as damage
  if (second.table.size() != first.table.size()) std::abort();
  for (std::size_t i = 0; i < first.table.size(); ++i) {
    const auto& [key, value] = first.table.entries()[i];
    const auto& [key2, value2] = second.table.entries()[i];
    if (key != key2 || !SameValue(value, value2)) std::abort();
  }
  if (game::SerializeProfile(second.table) != saved) std::abort();
  return 0;
}
