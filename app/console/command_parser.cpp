// The console's grammar on its own, so that it can be fuzzed without a running game.
#include "app/console/console.h"

namespace app {

std::vector<Console::Args> Console::Parse(const std::string& script, std::string* error) {
  std::vector<Args> cmds;
  Args cur;
  std::string tok;
  bool inQuote = false, hasTok = false;
  auto endTok = [&] {
    if (hasTok) cur.push_back(tok);
    tok.clear();
    hasTok = false;
  };
  auto endCmd = [&] {
    endTok();
    if (!cur.empty()) cmds.push_back(cur);
    cur.clear();
  };
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (inQuote) {
      if (c == '"') inQuote = false;
      else tok += c;
      continue;
    }
    if (c == '"') {
      inQuote = true;
      hasTok = true;
    } else if (c == ';' || c == '\n') {
      endCmd();
    } else if (c == '#' && !hasTok) {  // a comment runs to the end of the line
      while (i + 1 < script.size() && script[i + 1] != '\n') ++i;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      endTok();
    } else {
      tok += c;
      hasTok = true;
    }
  }
  if (inQuote && error) *error = "unterminated quote in the script";
  endCmd();
  return cmds;
}

}  // namespace app
