/*
 * Turns design, ad and error events into records for the one provider held in a function-local
 * static. The facade forwards each event to that provider and makes a local file one when none is
 * set. The local provider builds a JSON object from a time, a type and the event's fields and
 * appends it to its file; the recording provider keeps plain text in memory. Events do not wait
 * for Initialize, which runs the provider's own hook once until the provider is replaced or reset.
 */
#include "engine/services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/services/device.h"

namespace engine {

std::string_view ToString(AnalyticsAdAction a) {
  // With no default case, compilers can warn when a new enumerator is missing here; a value
  // outside the enum ends at the "?" below.
  switch (a) {
    case AnalyticsAdAction::Show: return "Show";
    case AnalyticsAdAction::FailedShow: return "FailedShow";
  }
  return "?";
}

std::string_view ToString(AnalyticsAdType t) {
  switch (t) {
    case AnalyticsAdType::Undefined: return "Undefined";
    case AnalyticsAdType::RewardedVideo: return "RewardedVideo";
    case AnalyticsAdType::Interstitial: return "Interstitial";
  }
  return "?";
}

std::string_view ToString(AnalyticsErrorSeverity s) {
  switch (s) {
    case AnalyticsErrorSeverity::Debug: return "debug";
    case AnalyticsErrorSeverity::Info: return "info";
    case AnalyticsErrorSeverity::Warning: return "warning";
    case AnalyticsErrorSeverity::Error: return "error";
    case AnalyticsErrorSeverity::Critical: return "critical";
  }
  return "?";
}

namespace {

std::string Now() {
  auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now);
}

nlohmann::json Base(std::string_view type) {
  return {{"time", Now()}, {"type", std::string(type)}};
}

// Event texts may come from outside (a downloaded feed); keep invalid UTF-8 from breaking a line.
std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

// ---- local provider ----

struct LocalAnalyticsProvider::File {
  // -1 means no open file, so the destructor closes only a descriptor that open returned.
  int fd = -1;
  ~File() {
    if (fd >= 0) ::close(fd);
  }
};

LocalAnalyticsProvider::LocalAnalyticsProvider(std::string filePath) : path_(std::move(filePath)) {}
// Defined here because destroying the unique_ptr needs the complete File type, which the header
// only declares.
LocalAnalyticsProvider::~LocalAnalyticsProvider() = default;

void LocalAnalyticsProvider::Initialize() { Log::Info("Analytics: events go to " + path_); }

// Analytics never stops the game, but a lost event is said once per run, with the reason.
void LocalAnalyticsProvider::Warn(const std::string& what) {
  // Open and write failures share this flag and nothing clears it, so the first failure of either
  // kind is the only one logged.
  if (failed_) return;
  failed_ = true;
  Log::Warning("Analytics: " + what + "; events are dropped");
}

void LocalAnalyticsProvider::Append(const std::string& jsonLine) {
  if (!file_) {
    file_ = std::make_unique<File>();
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
    // O_CLOEXEC keeps the descriptor out of programs the game starts, such as the desktop opener.
    file_->fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  }
  if (file_->fd < 0) {
    Warn("cannot open " + path_ + ": " + std::strerror(errno));
    file_.reset();  // the next event tries again
    return;
  }
  // Dump escapes line breaks inside strings and adds no indentation, so this is the only newline
  // in the record.
  const std::string line = jsonLine + '\n';
  // One write per line: O_APPEND keeps a line whole, a short write is a failed one.
  const ssize_t n = ::write(file_->fd, line.data(), line.size());
  // A short write sets no errno, so it gets a message without a system reason.
  if (n < 0) Warn("writing to " + path_ + " failed: " + std::strerror(errno));
  else if (static_cast<std::size_t>(n) != line.size()) Warn("writing to " + path_ + " stopped part-way");
}

void LocalAnalyticsProvider::DesignEvent(std::string_view eventName) {
  auto j = Base("design");
  j["event"] = std::string(eventName);
  Append(Dump(j));
}

void LocalAnalyticsProvider::AdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                                     std::string_view placement) {
  auto j = Base("ad");
  j["action"] = std::string(ToString(action));
  j["adType"] = std::string(ToString(type));
  j["network"] = std::string(network);
  j["placement"] = std::string(placement);
  Append(Dump(j));
}

void LocalAnalyticsProvider::ErrorEvent(AnalyticsErrorSeverity severity, std::string_view message) {
  auto j = Base("error");
  j["severity"] = std::string(ToString(severity));
  j["message"] = std::string(message);
  Append(Dump(j));
}

// ---- recording provider ----

void RecordingAnalyticsProvider::DesignEvent(std::string_view eventName) {
  events.push_back("design " + std::string(eventName));
}

void RecordingAnalyticsProvider::AdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                                         std::string_view placement) {
  // Fields are joined by single spaces without quoting: network "house" and placement "menu" give
  // "ad Show RewardedVideo house menu", and an empty network leaves two spaces in a row.
  events.push_back(fmt::format("ad {} {} {} {}", ToString(action), ToString(type), network, placement));
}

void RecordingAnalyticsProvider::ErrorEvent(AnalyticsErrorSeverity severity, std::string_view message) {
  events.push_back(fmt::format("error {} {}", ToString(severity), message));
}

// ---- facade ----

namespace {

// The flag belongs to the current provider, so code that replaces or drops the provider must clear
// it too.
struct AnalyticsState {
  std::unique_ptr<AnalyticsProvider> provider;
  bool initialized = false;
};

AnalyticsState& State() {
  static AnalyticsState s;
  return s;
}

}  // namespace

void Analytics::SetProvider(std::unique_ptr<AnalyticsProvider> provider) {
  State().provider = std::move(provider);
  State().initialized = false;
}

AnalyticsProvider& Analytics::Provider() {
  auto& s = State();
  // Device tries to create the data folder when its path is set, so the folder is prepared before
  // Append opens the file.
  if (!s.provider) s.provider = std::make_unique<LocalAnalyticsProvider>(Device::persistentDataPath() + "/" + std::string(kFileName));
  return *s.provider;
}

void Analytics::Initialize() {
  AnalyticsProvider& p = Provider();
  if (State().initialized) return;
  // Set before the call, so a provider that reaches Analytics::Initialize from its own hook
  // returns at once instead of recursing.
  State().initialized = true;
  p.Initialize();
}

bool Analytics::IsInitialized() { return State().initialized; }

void Analytics::NewDesignEvent(std::string_view eventName) { Provider().DesignEvent(eventName); }

void Analytics::NewAdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                           std::string_view placement) {
  Provider().AdEvent(action, type, network, placement);
}

void Analytics::NewErrorEvent(AnalyticsErrorSeverity severity, std::string_view message) {
  Provider().ErrorEvent(severity, message);
}

void Analytics::Reset() {
  State().provider.reset();
  State().initialized = false;
}

}  // namespace engine
