// The promotion feed against a real local server, and the two panels that show its entries
// or their built-in ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/painter.h"
#include "engine/services/analytics.h"
#include "engine/services/device.h"
#include "engine/services/web_request.h"
#include "game/core/GameSettings.h"
#include "game/core/Variables.h"
#include "game/services/CPHandler.h"
#include "game/services/CP_Interstitial.h"
#include "game/services/CP_Single.h"
#include "game/services/CrossPromotionSettings.h"
#include "tests/support/fresh_runtime.h"
#include "tests/support/local_http_server.h"

namespace game {
namespace {

using testing_support::LocalHttpServer;
// Runs the promotion feed handler against a local HTTP server and then the two panels that show
// its entries. The fixture points the feed and reachability addresses at the server; a test serves
// a feed, starts the handler, steps frames until it settles, and inspects the downloaded entries,
// the requests the server saw, the log and the analytics events. Panel tests create the panel
// inactive, fill its built-in list, then activate it, because the choice is made on activation.
// The identifier here is the one the game counts as its own and must not promote.
constexpr const char* kThisGame = "com.crocodilecoast.game";

// The members are public because the fault table's lambdas reach them through a CrossPromotion
// reference, which C++ would refuse for protected members even inside a derived test class.
class CrossPromotion : public ::testing::Test {
 public:
  void SetUp() override {
    testing_support::ResetRuntime();
    engine::Painter::Clear();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("croc-cp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder is named after the test, so a run that stopped early may have left files here; a
    // stale cp.json would spoil the check that the feed gets saved.
    std::filesystem::remove_all(dataDir_);
    engine::Device::SetPersistentDataPath(dataDir_.string());
    GameSettings::applicationIdentifier = kThisGame;
    CrossPromotionSettings::reachabilityUrl = server.Url("/");
    CrossPromotionSettings::feedUrl = server.Url("/cp.json");
    // Keeps the wait bounded when a request gets no answer.
    CrossPromotionSettings::requestTimeoutSeconds = 2;
    server.Serve("/", {.body = "hello"});
    auto recorder = std::make_unique<engine::RecordingAnalyticsProvider>();
    // The analytics service takes ownership on the next line; this pointer serves for reading the
    // events until TearDown resets the service.
    analytics_ = recorder.get();
    engine::Analytics::SetProvider(std::move(recorder));
    engine::WebRequest::SetPollBudget(2.0);  // each download lands on the frame that polls it
    CPRandom::Seed(7);
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::WebRequest::SetPollBudget(0);
    // The engine's objects go first, while the server and the data folder they use still exist.
    // The server is a member and is destroyed after TearDown.
    engine::Engine::Reset();
    engine::Analytics::Reset();
    std::filesystem::remove_all(dataDir_);
  }

  void ServePicture(const std::string& path) { server.Serve(path, {.body = testing_support::PngBytes(8, 4, 200, 40, 40)}); }
  // An entry whose pictures are served under /<id>/large.png and /<id>/small.png.
  std::string Entry(const std::string& id, int active = 1, int priority = 0, bool servePictures = true) {
    if (servePictures) {
      ServePicture("/" + id + "/large.png");
      ServePicture("/" + id + "/small.png");
    }
    // Built through the JSON library so that quotes and slashes in the values are escaped
    // correctly before the text goes into the feed.
    nlohmann::json e = {{"gameName", "Game " + id},     {"smallCpLink", server.Url("/" + id + "/small.png")},
                        {"largeCpLink", server.Url("/" + id + "/large.png")}, {"bundleID", id},
                        {"active", active},              {"priority", priority}};
    return e.dump();
  }
  void ServeFeed(const std::vector<std::string>& entries) {
    std::string body = "{\"cp\":[";
    // A comma goes before each entry except the first, so two entries a and b become {"cp":[a,b]},
    // and an empty list still gives a valid empty array.
    for (size_t i = 0; i < entries.size(); ++i) body += (i ? "," : "") + entries[i];
    server.Serve("/cp.json", {.body = body + "]}"});
  }
  CPHandler* StartHandler() {
    handler_ = engine::GameObject::Create("CPHandler")->AddComponent<CPHandler>();
    return handler_;
  }
  // Frames of 0.1 s until the handler settles (or the time runs out).
  CPHandler::State RunUntilSettled(float seconds = 12) {
    // Counts game time, not wall time: the default 12 s is about 120 frames. If the handler has
    // not settled by then, its current state is returned and the caller's comparison fails.
    for (float t = 0; t < seconds; t += 0.1f) {
      engine::Engine::Get().Frame(0.1f);
      CPHandler::State s = handler_->state();
      if (s == CPHandler::State::Offline || s == CPHandler::State::FeedFailed || s == CPHandler::State::Ready) break;
    }
    return handler_->state();
  }
  // Compares the whole path, whereas HasEvent below accepts the text anywhere inside an event.
  bool Requested(const std::string& path) {
    for (const std::string& p : server.Requests())
      if (p == path) return true;
    return false;
  }
  bool HasEvent(const std::string& text) const {
    for (const std::string& e : analytics_->events)
      if (e.find(text) != std::string::npos) return true;
    return false;
  }

  // Lives as long as the fixture object, so served paths survive a test that calls TearDown and
  // SetUp itself.
  LocalHttpServer server;
  std::filesystem::path dataDir_;
  engine::RecordingAnalyticsProvider* analytics_ = nullptr;
  CPHandler* handler_ = nullptr;
};

TEST_F(CrossPromotion, AGoodFeedDownloadsEveryPictureAndIsReady) {
  ServeFeed({Entry("com.example.one", 1, 1), Entry("com.example.two"), Entry("com.example.three")});
  StartHandler();
  ASSERT_EQ(RunUntilSettled(), CPHandler::State::Ready);
  ASSERT_EQ(handler_->cpDownloadedData.size(), 3u);
  for (const CPDownloadData& d : handler_->cpDownloadedData) {
    // The entry holds a texture name, and the picture counts as loaded only if the painter knows a
    // texture by that name.
    EXPECT_NE(engine::Painter::FindTexture(d.largeCP), nullptr) << d.bundleID;
    EXPECT_NE(engine::Painter::FindTexture(d.smallCP), nullptr) << d.bundleID;
  }
  EXPECT_TRUE(std::filesystem::exists(dataDir_ / "cp.json"));
  EXPECT_TRUE(engine::Log::Contains("Internet Available"));
  EXPECT_NE(handler_->GetCrossPromotion(), nullptr);
}

TEST_F(CrossPromotion, AFeedThatCannotBeSavedIsReadFromTheDownload) {
  ServeFeed({Entry("com.example.one")});
  // Something that is not a file stands where the copy goes, so the copy cannot be written.
  std::filesystem::create_directories(dataDir_ / "cp.json" / "in-the-way");
  StartHandler();
  ASSERT_EQ(RunUntilSettled(), CPHandler::State::Ready);
  ASSERT_EQ(handler_->crossPromotionData.size(), 1u);
  EXPECT_EQ(handler_->crossPromotionData[0].bundleID, "com.example.one");
  EXPECT_TRUE(engine::Log::Contains("cp.json not written"));
}

TEST_F(CrossPromotion, NoEntryIsHandedOutWhileLaterPicturesStillDownload) {
  ServeFeed({Entry("com.example.one", 1, 1), Entry("com.example.two"), Entry("com.example.three")});
  engine::WebRequest::SetPollBudget(0.2);  // the last picture outlasts a frame
  server.Serve("/com.example.three/large.png", {.body = testing_support::PngBytes(8, 4, 200, 40, 40), .delayMs = 600});
  StartHandler();
  for (int frame = 0; frame < 200 && handler_->cpDownloadedData.empty(); ++frame) engine::Engine::Get().Frame(0.1f);
  ASSERT_FALSE(handler_->cpDownloadedData.empty());
  ASSERT_EQ(handler_->state(), CPHandler::State::DownloadingPictures);
  EXPECT_EQ(handler_->GetCrossPromotion(), nullptr);
  ASSERT_EQ(RunUntilSettled(), CPHandler::State::Ready);
  EXPECT_NE(handler_->GetCrossPromotion(), nullptr);
}

TEST_F(CrossPromotion, ThisGameAndInactiveEntriesAreNeverDownloaded) {
  ServeFeed({Entry(kThisGame), Entry("com.example.off", 0)});
  StartHandler();
  // Ready means that the handler has finished, not that it has something to show: with every entry
  // filtered out it still ends here, and the choice is null.
  ASSERT_EQ(RunUntilSettled(), CPHandler::State::Ready);
  EXPECT_TRUE(handler_->cpDownloadedData.empty());
  EXPECT_EQ(handler_->GetCrossPromotion(), nullptr);
  EXPECT_FALSE(Requested("/com.example.off/large.png"));
  EXPECT_FALSE(Requested(std::string("/") + kThisGame + "/large.png"));
}

TEST_F(CrossPromotion, OneFailedSmallPictureTurnsOnlinePromotionOffForTheRun) {
  ServeFeed({Entry("com.example.one"), Entry("com.example.two"), Entry("com.example.three")});
  // Has to follow ServeFeed, since Entry serves a good picture under this same path and would
  // otherwise replace the 404.
  server.Serve("/com.example.two/small.png", {.status = 404});
  StartHandler();
  ASSERT_EQ(RunUntilSettled(), CPHandler::State::Ready);
  EXPECT_EQ(handler_->cpDownloadedData.size(), 3u);  // kept, picture missing
  EXPECT_TRUE(engine::Log::Contains("TempSprite is Null"));
  // One missing picture out of six is enough to withhold every entry, including the two that
  // downloaded completely.
  EXPECT_EQ(handler_->GetCrossPromotion(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Data is not downloaded Yet"));
}

TEST_F(CrossPromotion, ThePriorityEntryIsChosenFourTimesInFivePlusItsRandomShare) {
  ServeFeed({Entry("com.example.one"), Entry("com.example.top", 1, 1), Entry("com.example.three")});
  StartHandler();
  ASSERT_EQ(RunUntilSettled(), CPHandler::State::Ready);
  // With a share near 0.867, this many draws give a standard error of about 0.0024, so the 0.012
  // tolerance is about five of them wide.
  const int draws = 20000;
  int top = 0;
  std::set<std::string> seen;
  for (int i = 0; i < draws; ++i) {
    const CPDownloadData* d = handler_->GetCrossPromotion();
    ASSERT_NE(d, nullptr);
    seen.insert(d->bundleID);
    top += d->bundleID == "com.example.top";
  }
  // The top entry wins the 80 per cent outright and also a third of the remaining random 20: 0.8 +
  // 0.0667 = 0.8667.
  double share = static_cast<double>(top) / draws;  // 0.8 + 0.2 / 3
  EXPECT_NEAR(share, 0.8667, 0.012);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CrossPromotion, WithoutAPriorityEntryEveryChoiceIsRandom) {
  ServeFeed({Entry("com.example.one"), Entry("com.example.two")});
  StartHandler();
  ASSERT_EQ(RunUntilSettled(), CPHandler::State::Ready);
  int first = 0;
  for (int i = 0; i < 4000; ++i) first += handler_->GetCrossPromotion()->bundleID == "com.example.one";
  // For an even choice over 4000 draws the standard error is about 0.008, so 0.04 again leaves
  // five of them.
  EXPECT_NEAR(first / 4000.0, 0.5, 0.04);
}

TEST_F(CrossPromotion, FaultsEndInTheFallback) {
  struct Case {
    const char* name;
    std::function<void(CrossPromotion&)> setUp;
    CPHandler::State end;
  };
  // Faults in the feed end in FeedFailed, and an unreachable check address ends in Offline before
  // the feed matters. The two picture faults still end in Ready, because the feed itself was good.
  // The oversized body is 2 MiB of spaces.
  const Case cases[] = {
      {"feed 404", [](CrossPromotion& t) { t.server.Serve("/cp.json", {.status = 404}); }, CPHandler::State::FeedFailed},
      {"feed 500", [](CrossPromotion& t) { t.server.Serve("/cp.json", {.status = 500}); }, CPHandler::State::FeedFailed},
      {"refused", [](CrossPromotion&) { CrossPromotionSettings::feedUrl = testing_support::RefusedUrl("/cp.json"); },
       CPHandler::State::FeedFailed},
      {"offline", [](CrossPromotion&) { CrossPromotionSettings::reachabilityUrl = testing_support::RefusedUrl("/"); },
       CPHandler::State::Offline},
      {"garbage", [](CrossPromotion& t) { t.server.Serve("/cp.json", {.body = "<html>oops"}); },
       CPHandler::State::FeedFailed},
      {"wrong shape", [](CrossPromotion& t) { t.server.Serve("/cp.json", {.body = "{\"cp\":{\"gameName\":1}}"}); },
       CPHandler::State::FeedFailed},
      {"wrong field type",
       [](CrossPromotion& t) { t.server.Serve("/cp.json", {.body = "{\"cp\":[{\"active\":\"yes\"}]}"}); },
       CPHandler::State::FeedFailed},
      {"too large", [](CrossPromotion& t) { t.server.Serve("/cp.json", {.body = std::string(2 << 20, ' ')}); },
       CPHandler::State::FeedFailed},
      {"broken picture",
       [](CrossPromotion& t) {
         // Entry serves two good pictures first; the following line then replaces the large one
         // with bytes that begin like a PNG but hold no image.
         t.ServeFeed({t.Entry("com.example.one")});
         t.server.Serve("/com.example.one/large.png", {.body = "\x89PNG\r\n\x1a\nnot really"});
       },
       CPHandler::State::Ready},
      {"huge picture",
       [](CrossPromotion& t) {
         t.ServeFeed({t.Entry("com.example.one")});
         // Only the header claims 50000 by 50000, or 2.5 billion pixels, so the picture has to be
         // turned down without allocating that much.
         t.server.Serve("/com.example.one/small.png", {.body = testing_support::PngHeaderClaiming(50000, 50000)});
       },
       CPHandler::State::Ready},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the SetUp already done, by the framework or by the previous case. This restores the
    // addresses that some cases redirect, but paths served earlier stay on the server, so a case
    // must set up each path it depends on.
    TearDown();
    SetUp();
    c.setUp(*this);
    StartHandler();
    EXPECT_EQ(RunUntilSettled(), c.end);
    // Whatever the final state, the outcome that matters to the panels is the same: no online
    // entry, so they use their own lists.
    EXPECT_EQ(handler_->GetCrossPromotion(), nullptr);
  }
}

TEST_F(CrossPromotion, ASilentServerTimesOutWhileTheFramesRunOn) {
  // The budget from SetUp lets a poll wait for its download, which would stall the frames this
  // test measures.
  engine::WebRequest::SetPollBudget(0);  // real frames, as on the desktop
  testing_support::SilentPort silent;
  CrossPromotionSettings::feedUrl = silent.Url("/cp.json");
  CrossPromotionSettings::requestTimeoutSeconds = 0.5;
  StartHandler();
  int frames = 0;
  auto started = std::chrono::steady_clock::now();
  // A wall-clock limit, so a handler that never gives up fails the test instead of hanging it.
  while (handler_->state() != CPHandler::State::FeedFailed &&
         std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
    auto frameStart = std::chrono::steady_clock::now();
    engine::Engine::Get().Frame(0.05f);
    // The bound is well under the 0.5 s request timeout, so a frame that sat waiting for the
    // server would be caught.
    EXPECT_LT(std::chrono::steady_clock::now() - frameStart, std::chrono::milliseconds(100));
    ++frames;
    // Lets real time pass between frames; the request's timeout runs on the real clock, not on the
    // 0.05 s steps.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(handler_->state(), CPHandler::State::FeedFailed);
  // The 3 s before the request take 60 frames of 0.05 s, so more than 60 shows that frames went on
  // during the wait.
  EXPECT_GT(frames, 60);  // 3 s of game time before the request, then the wait for the timeout
}

TEST_F(CrossPromotion, HostileIdentifiersAreSkippedAndTheValidOnesShown) {
  // The first three contain characters an identifier may not have. The last is made of plain
  // letters, so only its length of 10240 can rule it out.
  const std::string hostile[] = {"; rm -rf ~", "../../x", "https://evil.example/app", std::string(10240, 'a')};
  std::vector<std::string> entries = {Entry("com.example.good")};
  for (const std::string& id : hostile) {
    nlohmann::json e = {{"gameName", "Bad"}, {"smallCpLink", server.Url("/bad.png")},
                        {"largeCpLink", server.Url("/bad.png")}, {"bundleID", id}, {"active", 1}};
    entries.push_back(e.dump());
  }
  ServeFeed(entries);
  StartHandler();
  ASSERT_EQ(RunUntilSettled(), CPHandler::State::Ready);
  // Asserted before the next line dereferences the choice, which would be null had nothing been
  // kept.
  ASSERT_EQ(handler_->cpDownloadedData.size(), 1u);
  EXPECT_EQ(handler_->GetCrossPromotion()->bundleID, "com.example.good");
  // The four rejected entries share this one picture address, so a single check shows that none of
  // them caused a download.
  EXPECT_FALSE(Requested("/bad.png"));
  EXPECT_TRUE(engine::Log::Contains("is not an application identifier"));
}

TEST_F(CrossPromotion, StorePagesCarryOnlyPlainEncodedIdentifiers) {
  CrossPromotionSettings::storePageTemplate = "https://store.example/apps?id={id}&hl=en";
  // The identifier takes the place of {id} and the rest of the template, here the language
  // parameter, is left as it was.
  EXPECT_EQ(CPHandler::StorePageUrl("com.example.good_1"), "https://store.example/apps?id=com.example.good_1&hl=en");
  struct Case {
    const char* id;
    bool plain;
  };
  // Letters, digits and underscores are accepted in parts separated by single dots. One part alone
  // is enough, but an empty part is not, which rules out a dot at either end or two together. A
  // percent sign is refused, so an already encoded identifier does not pass.
  for (Case c : {Case{"com.example.good", true}, Case{"a", true}, Case{"A_1.b2", true}, Case{"", false},
                 Case{".com", false}, Case{"com.", false}, Case{"com..x", false}, Case{"com/x", false},
                 Case{"com x", false}, Case{"com%2e", false}})
    EXPECT_EQ(CPHandler::IsPlainBundleID(c.id), c.plain) << c.id;
}

// The panels, with no feed handler and the built-in entries only.
std::vector<CPDownloadData> Backups(std::initializer_list<const char*> ids) {
  std::vector<CPDownloadData> out;
  for (const char* id : ids) {
    CPDownloadData d;
    d.bundleID = id;
    d.gameName = std::string("Game ") + id;
    // Converted to std::string so that the characters are compared; two const char pointers would
    // be compared by address.
    d.isCurrentGame = std::string(id) == kThisGame;
    out.push_back(d);
  }
  return out;
}

TEST_F(CrossPromotion, OfflinePanelsShowOnlyOtherGamesOrHideThemselves) {
  auto* tileObject = engine::GameObject::Create("Tile");
  // Switched off before the component is added, so the tile cannot choose until its built-in list
  // has been filled in.
  tileObject->SetActive(false);
  auto* tile = tileObject->AddComponent<CP_Single>();
  tile->backupCP = Backups({"com.example.a", kThisGame, "com.example.b"});
  std::set<std::string> shown;
  // Each activation makes the tile choose again. Sixty rounds give both other games ample chance
  // to appear, and this game would show up in the set if it were ever picked.
  for (int i = 0; i < 60; ++i) {
    tileObject->SetActive(true);
    shown.insert(tile->bundleID);
    tileObject->SetActive(false);
  }
  EXPECT_EQ(shown, (std::set<std::string>{"com.example.a", "com.example.b"}));

  // With only this game to offer, the tile has nothing it may show and switches itself off during
  // activation.
  tile->backupCP = Backups({kThisGame, kThisGame});
  tileObject->SetActive(true);
  EXPECT_FALSE(tileObject->activeSelf());
}

TEST_F(CrossPromotion, TheInterstitialStopsTimeUntilClosedAndReportsWhatItShowed) {
  auto* panelObject = engine::GameObject::Create("CP_Interstitial");
  panelObject->SetActive(false);
  auto* panel = panelObject->AddComponent<CP_Interstitial>();
  panel->backupCP = Backups({kThisGame, "com.example.a"});
  panelObject->SetActive(true);
  // Checked without running a frame: the panel stops time as part of being activated.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(panel->bundleID, "com.example.a");
  EXPECT_TRUE(HasEvent("Offline_CP"));
  // A click reports the entry, closes the panel and lets time run again, all within this call.
  panel->OnInterstitialCPClick();
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(HasEvent("Interstitial_CP:com.example.a"));

  // Under the pause menu the game stays held after the panel closes.
  Variables::isPaused = true;
  panelObject->SetActive(true);
  panel->OnInterstitialCPClose();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The flag is static and outlives the panel, so it is cleared before the last part, which
  // expects time to run.
  Variables::isPaused = false;

  // Drops the events of the earlier openings, so the final check speaks only for the opening that
  // shows nothing.
  analytics_->events.clear();
  panel->backupCP = Backups({kThisGame});
  panelObject->SetActive(true);
  EXPECT_FALSE(panelObject->activeSelf());
  // Time was still at 0 from the paused part, so a panel that closes itself for want of an entry
  // must also set it running again.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(analytics_->events.empty());
}

TEST_F(CrossPromotion, PanelsUseADownloadedEntryOnceEveryPictureIsIn) {
  ServeFeed({Entry("com.example.one", 1, 1)});
  StartHandler();
  // The panels choose at the moment they are activated, so the handler has to be finished before
  // they are switched on.
  ASSERT_EQ(RunUntilSettled(), CPHandler::State::Ready);
  auto* panelObject = engine::GameObject::Create("CP_Interstitial");
  panelObject->SetActive(false);
  auto* panel = panelObject->AddComponent<CP_Interstitial>();
  // A different identifier from the feed's, so the result tells whether the entry came from the
  // download or from the built-in list.
  panel->backupCP = Backups({"com.example.backup"});
  panelObject->SetActive(true);
  EXPECT_EQ(panel->bundleID, "com.example.one");
  EXPECT_TRUE(HasEvent("Online_CP"));

  auto* tileObject = engine::GameObject::Create("Tile");
  tileObject->SetActive(false);
  auto* tile = tileObject->AddComponent<CP_Single>();
  tile->backupCP = Backups({"com.example.backup"});
  tileObject->SetActive(true);
  EXPECT_EQ(tile->bundleID, "com.example.one");
  EXPECT_TRUE(engine::Log::Contains("Downloaded CP"));
  // Clicking the tile reports it under its own event name and hides it, as a click does for the
  // interstitial.
  tile->OnSingleCPClick();
  EXPECT_TRUE(HasEvent("Single_CP:com.example.one"));
  EXPECT_FALSE(tileObject->activeSelf());
}

}  // namespace
}  // namespace game
