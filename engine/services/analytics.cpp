#include "engine/services/analytics.h"

#include <chrono>
#include <fstream>

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/services/device.h"

namespace engine {

std::string_view ToString(AnalyticsAdAction a) {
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
  std::ofstream out;
};

LocalAnalyticsProvider::LocalAnalyticsProvider(std::string filePath) : path_(std::move(filePath)) {}
LocalAnalyticsProvider::~LocalAnalyticsProvider() = default;

void LocalAnalyticsProvider::Initialize() { Log::Info("Analytics: events go to " + path_); }

void LocalAnalyticsProvider::Append(const std::string& jsonLine) {
  if (failed_) return;
  if (!file_) {
    file_ = std::make_unique<File>();
    file_->out.open(path_, std::ios::app | std::ios::binary);
    if (!file_->out) {
      failed_ = true;  // analytics never stops the game; say so once
      Log::Warning("Analytics: cannot open " + path_ + "; events are dropped");
      return;
    }
  }
  file_->out << jsonLine << '\n';
  file_->out.flush();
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
  events.push_back(fmt::format("ad {} {} {} {}", ToString(action), ToString(type), network, placement));
}

void RecordingAnalyticsProvider::ErrorEvent(AnalyticsErrorSeverity severity, std::string_view message) {
  events.push_back(fmt::format("error {} {}", ToString(severity), message));
}

// ---- facade ----

namespace {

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
  if (!s.provider) s.provider = std::make_unique<LocalAnalyticsProvider>(Device::persistentDataPath() + "/" + std::string(kFileName));
  return *s.provider;
}

void Analytics::Initialize() {
  AnalyticsProvider& p = Provider();
  if (State().initialized) return;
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
