// The analytics service: design events (colon-separated names), ad events and error events.
// Game code talks to the static facade `Analytics`; the provider behind it is swappable (the
// local provider appends one JSON line per event to analytics.jsonl; tests record in memory).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnalyticsAdAction { Show, FailedShow };
enum class AnalyticsAdType { Undefined, RewardedVideo, Interstitial };
enum class AnalyticsErrorSeverity { Debug, Info, Warning, Error, Critical };

std::string_view ToString(AnalyticsAdAction a);
std::string_view ToString(AnalyticsAdType t);
std::string_view ToString(AnalyticsErrorSeverity s);

class AnalyticsProvider {
 public:
  virtual ~AnalyticsProvider() = default;
  virtual void Initialize() {}
  virtual void DesignEvent(std::string_view eventName) = 0;
  virtual void AdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                       std::string_view placement) = 0;
  virtual void ErrorEvent(AnalyticsErrorSeverity severity, std::string_view message) = 0;
};

// Appends one JSON object per line to a file; the file is opened on the first event.
class LocalAnalyticsProvider : public AnalyticsProvider {
 public:
  explicit LocalAnalyticsProvider(std::string filePath);
  ~LocalAnalyticsProvider() override;
  void Initialize() override;
  void DesignEvent(std::string_view eventName) override;
  void AdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
               std::string_view placement) override;
  void ErrorEvent(AnalyticsErrorSeverity severity, std::string_view message) override;
  const std::string& filePath() const { return path_; }

 private:
  void Append(const std::string& jsonLine);
  void Warn(const std::string& what);
  std::string path_;
  struct File;
  std::unique_ptr<File> file_;
  bool failed_ = false;  // warned already
};

// Keeps every event as a line of text ("design GameLaunch:Splash"); for tests.
class RecordingAnalyticsProvider : public AnalyticsProvider {
 public:
  void Initialize() override { ++initializeCount; }
  void DesignEvent(std::string_view eventName) override;
  void AdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
               std::string_view placement) override;
  void ErrorEvent(AnalyticsErrorSeverity severity, std::string_view message) override;

  std::vector<std::string> events;
  int initializeCount = 0;
};

class Analytics {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  // Replaces the provider (nullptr: back to the default local provider, which writes
  // analytics.jsonl in the persistent data folder, on next use).
  static void SetProvider(std::unique_ptr<AnalyticsProvider> provider);
  static AnalyticsProvider& Provider();

  // Safe to call more than once; the provider is initialised the first time only.
  static void Initialize();
  static bool IsInitialized();
  static void NewDesignEvent(std::string_view eventName);
  static void NewAdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                         std::string_view placement);
  static void NewErrorEvent(AnalyticsErrorSeverity severity, std::string_view message);

  // Drops the provider and the initialised state (tests).
  static void Reset();
};

}  // namespace engine
