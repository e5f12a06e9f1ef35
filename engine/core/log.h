// The engine log: plain text lines at info, warning and error level, written to stderr and to
// the data folder's log file. Never to stdout: stdout belongs to the scenario console.
// Tests can capture the lines to check what was logged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Off };

class Log {
 public:
  // Opens the log file (appending) beside the console sink; call once at start-up.
  static void Open(const std::string& filePath, LogLevel level);
  static void SetLevel(LogLevel level);
  static LogLevel ParseLevel(std::string_view text, bool* ok = nullptr);

  static void Write(LogLevel level, std::string_view line);
  static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }

  template <class... A>
  static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

  // Keeps a copy of every line written from now on (tests and the console's log checks).
  struct Line {
    LogLevel level;
    std::string text;
  };
  static void StartCapture();
  static void StopCapture();
  static const std::vector<Line>& Captured();
  static bool Contains(std::string_view text);  // any captured line holds text
  static void Flush();
};

}  // namespace engine
