/*
 * Checks that analytics events reach their provider complete and in order, and that a log that
 * can't be written never disturbs the game. Most tests write through the local provider into a
 * fresh temporary folder and parse analytics.jsonl back, one JSON object per line; the last one
 * uses a provider that keeps events in memory. Analytics and Device hold static state shared by
 * the tests, so the fixture resets analytics and points the data path at its folder before any
 * event is sent.
 */
#include "engine/services/analytics.h"
#include "engine/services/device.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

class LocalAnalytics : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "croc-analytics-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer; the path it returns lies
    // in that buffer and is copied into the member.
    folder_ = ::mkdtemp(pattern.data());
    Analytics::Reset();
    Device::SetPersistentDataPath(folder_);
  }
  void TearDown() override {
    // The reset comes first, so that analytics is done with the log before its folder is removed.
    Analytics::Reset();
    std::filesystem::remove_all(folder_);
  }
  std::vector<nlohmann::json> Lines() const {
    std::ifstream in(folder_ + "/analytics.jsonl");
    std::vector<nlohmann::json> out;
    // parse throws on a line that is not complete JSON, so an event broken over two lines fails
    // the test. A missing file simply gives no lines.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::string folder_;
};

TEST_F(LocalAnalytics, WritesOneJsonLinePerEventInOrder) {
  Analytics::Initialize();
  Analytics::NewDesignEvent("GameLaunch:Splash");
  Analytics::NewAdEvent(AnalyticsAdAction::FailedShow, AnalyticsAdType::RewardedVideo, "admob", "Rewarded_Failed");
  Analytics::NewErrorEvent(AnalyticsErrorSeverity::Debug, "Internet Not Available");

  auto lines = Lines();
  // An assertion, not an expectation, because the indexing below needs all three lines.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["type"], "design");
  EXPECT_EQ(lines[0]["event"], "GameLaunch:Splash");
  EXPECT_EQ(lines[1]["type"], "ad");
  EXPECT_EQ(lines[1]["action"], "FailedShow");
  // Ad actions and types are written under their enum names, but severities in lower case, as the
  // "debug" below shows.
  EXPECT_EQ(lines[1]["adType"], "RewardedVideo");
  EXPECT_EQ(lines[1]["network"], "admob");
  EXPECT_EQ(lines[1]["placement"], "Rewarded_Failed");
  EXPECT_EQ(lines[2]["type"], "error");
  EXPECT_EQ(lines[2]["severity"], "debug");
  EXPECT_EQ(lines[2]["message"], "Internet Not Available");
  // Only the presence of the time is checked, since its value differs from run to run.
  for (const auto& l : lines) EXPECT_TRUE(l.contains("time"));
}

TEST_F(LocalAnalytics, AppendsAcrossRunsAndSurvivesOddText) {
  Analytics::NewDesignEvent("first");
  // Stands for the end of one run. The next must add to the file, not start it afresh, and events
  // are written here without Initialize having been called.
  Analytics::Reset();
  Device::SetPersistentDataPath(folder_);
  // The last two bytes are not valid UTF-8, on which the JSON library's dump throws by default.
  // The check below covers the 19 characters up to and including the newline and leaves open what
  // becomes of those bytes.
  Analytics::NewErrorEvent(AnalyticsErrorSeverity::Info, "Single_CP:\"quoted\"\n\xff\xfe");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u) << "a newline inside an event stays inside its line";
  EXPECT_EQ(lines[0]["event"], "first");
  EXPECT_EQ(lines[1]["message"].get<std::string>().substr(0, 19), "Single_CP:\"quoted\"\n");
}

TEST_F(LocalAnalytics, AnUnwritableFolderDropsEventsWithoutFailing) {
  Analytics::SetProvider(std::make_unique<LocalAnalyticsProvider>(folder_ + "/missing/deeper/analytics.jsonl"));
  Analytics::Initialize();
  Analytics::NewDesignEvent("Store:Open");
  // The second event comes after a failed write and must pass just as quietly.
  Analytics::NewDesignEvent("Store:Open");
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/missing"));
}

// /dev/full accepts the open and fails every write with "No space left on device".
TEST_F(LocalAnalytics, FailedWritesAreWarnedOncePerRunWithTheirReason) {
  struct Case {
    const char* name;
    std::string path;
    const char* reason;
  };
  // One case fails on writing and the other already on opening, so each must report its own system
  // error.
  const Case cases[] = {{"a full disk", "/dev/full", "No space left on device"},
                        {"a missing folder", folder_ + "/missing/analytics.jsonl", "No such file or directory"}};
  for (const Case& c : cases) {
    Log::StartCapture();
    // A new provider starts a new run, so each case may warn once; three events are sent to show
    // that the later ones stay quiet.
    Analytics::SetProvider(std::make_unique<LocalAnalyticsProvider>(c.path));
    for (int i = 0; i < 3; ++i) Analytics::NewDesignEvent("Store:Open");
    int warnings = 0;
    for (const auto& line : Log::Captured()) {
      if (line.level != LogLevel::Warning) continue;
      ++warnings;
      EXPECT_NE(line.text.find(c.reason), std::string::npos) << c.name << ": " << line.text;
    }
    EXPECT_EQ(warnings, 1) << c.name;
    Log::StopCapture();
  }
}

TEST(Analytics, InitialisesTheProviderOnceAndRecordsEventsForTests) {
  Analytics::Reset();
  auto owned = std::make_unique<RecordingAnalyticsProvider>();
  // Taken before ownership moves to Analytics, and usable only until the Reset at the end, so the
  // checks must come before it.
  RecordingAnalyticsProvider* rec = owned.get();
  Analytics::SetProvider(std::move(owned));
  Analytics::Initialize();
  // A repeated call must not reach the provider, whose count stays at 1.
  Analytics::Initialize();
  Analytics::NewDesignEvent("Levels:EP3:Lvl#15");
  Analytics::NewAdEvent(AnalyticsAdAction::Show, AnalyticsAdType::Interstitial, "CrossPromotion", "Online_CP");
  EXPECT_EQ(rec->initializeCount, 1);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"design Levels:EP3:Lvl#15",
                                                   "ad Show Interstitial CrossPromotion Online_CP"}));
  Analytics::Reset();
}

}  // namespace
}  // namespace engine
