/*
 * Copies text with control bytes escaped, so a newline becomes \x0a, and notes the full size when
 * it cuts.
 */
#include "engine/core/quote.h"

namespace engine {

std::string Printable(std::string_view text, std::size_t maxBytes) {
  std::string out;
  std::size_t i = 0;
  // The limit is tested before each byte, so an escape begun at 79 of 80 ends at 83.
  for (; i < text.size() && out.size() < maxBytes; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      constexpr char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string Quote(std::string_view text, std::size_t maxBytes) { return "\"" + Printable(text, maxBytes) + "\""; }

}  // namespace engine
