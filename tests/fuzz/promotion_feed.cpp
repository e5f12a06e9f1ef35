// The promotion feed reader from any bytes: it never crashes, a refused document leaves the
// caller's entries as they were, and only plain identifiers pass the identifier check.
#include "game/services/CPFeed.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<game::CPFeedEntry> entries(1);
  entries[0].gameName = "kept";
  if (!game::ParseCPFeed(text, entries)) {
    if (entries.size() != 1 || entries[0].gameName != "kept") std::abort();
    return 0;
  }
  for (const game::CPFeedEntry& e : entries) {
    if (!game::IsPlainBundleID(e.bundleID)) continue;
    for (char c : e.bundleID) {
      bool plain = c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (!plain) std::abort();
    }
  }
  return 0;
}
