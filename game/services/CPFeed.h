// The promotion feed document and its entries, read from outside text: fields by name, a missing
// one empty or 0, others ignored, a field of the wrong type failing the whole document. No
// engine state, so the fuzz build takes it alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct CPFeedEntry {
  std::string gameName;
  std::string smallCpLink;
  std::string largeCpLink;
  std::string bundleID;
  int active = 0;
  int priority = 0;
};

bool ParseCPFeed(std::string_view text, std::vector<CPFeedEntry>& out);

// Letters, digits and '_' in dot-separated segments, at most 150 characters.
bool IsPlainBundleID(std::string_view id);

}  // namespace game
