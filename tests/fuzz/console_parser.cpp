// The console's command parser from any bytes: it never crashes, a parsed script written back
// with every argument quoted parses to the same commands, and the echo of any argument in an
// error line is short and free of control bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/console/console.h"
#include "engine/core/quote.h"

namespace {

std::string Unparse(const std::vector<app::Console::Args>& commands) {
  std::string script;
  for (const auto& args : commands) {
    for (const auto& a : args) script += "\"" + a + "\" ";
    script += "\n";
  }
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto commands = app::Console::Parse(script, &error);
  for (const auto& args : commands) {
    if (args.empty()) std::abort();
    for (const auto& a : args) {
      if (a.find('"') != std::string::npos) std::abort();
      const std::string echo = engine::Quote(a);
      if (echo.size() > 80 + 3 + 32) std::abort();  // the cut, the quotes and the size note
      for (unsigned char c : echo)
        if (c < 0x20 || c == 0x7f) std::abort();
    }
  }
  if (!error.empty()) return 0;
  std::string again;
  if (app::Console::Parse(Unparse(commands), &again) != commands || !again.empty()) std::abort();
  return 0;
}
