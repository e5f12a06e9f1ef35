/*
 * Sends log lines to spdlog through one process-wide state that holds the logger, the level and
 * the captured lines. A line goes first to the capture list, then through the level check, then to
 * the logger. Open builds a logger for stderr and the file; if a line or a level change comes
 * earlier, a logger for stderr alone is made on demand.
 */
#include "engine/core/log.h"

#include <memory>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  LogLevel level = LogLevel::Info;
  bool capturing = false;
  std::vector<Log::Line> captured;
};

LogState& State() {
  static LogState s;
  return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}

spdlog::logger& Logger() {
  auto& s = State();
  if (!s.logger) {
    auto err = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    s.logger = std::make_shared<spdlog::logger>("crocodile", err);
    s.logger->set_pattern("[%l] %v");
    s.logger->set_level(ToSpd(s.level));
  }
  return *s.logger;
}

}  // namespace

void Log::Open(const std::string& filePath, LogLevel level) {
  auto& s = State();
  s.level = level;
  std::vector<spdlog::sink_ptr> sinks;
  sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
  // The file sink throws when it can't open its file; stderr, added first, is then the only sink.
  try {
    sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(filePath, false));
  } catch (const spdlog::spdlog_ex& e) {
    // Without a log file the game still runs; say so once on stderr.
    sinks[0]->log(spdlog::details::log_msg("crocodile", spdlog::level::warn,
                                           std::string("cannot open log file ") + filePath + ": " + e.what()));
  }
  s.logger = std::make_shared<spdlog::logger>("crocodile", sinks.begin(), sinks.end());
  // Patterns are set on the sinks because setting one on the logger would give both the same
  // format, and only the file lines carry a time.
  sinks[0]->set_pattern("[%l] %v");
  if (sinks.size() > 1) sinks[1]->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
  s.logger->set_level(ToSpd(level));
  // Lines below warning may stay buffered until Flush or the next warning.
  s.logger->flush_on(spdlog::level::warn);
}

void Log::SetLevel(LogLevel level) {
  // Stored first, since Logger() may create the logger here and reads this level.
  State().level = level;
  Logger().set_level(ToSpd(level));
}

// Matching is case-sensitive: "Warn" gives Info with *ok set to false.
LogLevel Log::ParseLevel(std::string_view t, bool* ok) {
  if (ok) *ok = true;
  if (t == "debug") return LogLevel::Debug;
  if (t == "info") return LogLevel::Info;
  if (t == "warning" || t == "warn") return LogLevel::Warning;
  if (t == "error") return LogLevel::Error;
  if (t == "off") return LogLevel::Off;
  if (ok) *ok = false;
  return LogLevel::Info;
}

void Log::Write(LogLevel level, std::string_view line) {
  auto& s = State();
  // Captured before the level check, so a Debug line is kept even when the level is Info and
  // nothing is printed.
  if (s.capturing) s.captured.push_back({level, std::string(line)});
  // Off is the highest level, so as a threshold it drops every real line. A line written at Off
  // would pass the comparison, hence the second test.
  if (level < s.level || level == LogLevel::Off) return;
  Logger().log(ToSpd(level), line);
}

void Log::StartCapture() {
  State().capturing = true;
  State().captured.clear();
}
void Log::StopCapture() { State().capturing = false; }
// A reference to the live list: StartCapture empties it and further captured lines may reallocate
// it. Stopping keeps its contents.
const std::vector<Log::Line>& Log::Captured() { return State().captured; }
bool Log::Contains(std::string_view text) {
  for (const auto& l : State().captured)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}
void Log::Flush() {
  if (State().logger) State().logger->flush();
}

}  // namespace engine
