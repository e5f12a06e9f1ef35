// Text from outside (a script, a file) echoed into a log or error line: shown between double
// quotes, control bytes as \xNN, cut near maxBytes so one huge token cannot flood the output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

std::string Quote(std::string_view text, std::size_t maxBytes = 80);

// A whole line made safe the same way, without the quotes.
std::string Printable(std::string_view text, std::size_t maxBytes = 400);

}  // namespace engine
