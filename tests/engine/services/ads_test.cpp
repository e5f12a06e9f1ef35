// The local ad providers: an outcome is taken on the frame its time falls due whatever the
// scheduling, and its event raised on the provider's own thread at the next frame; a watched ad pays before it closes, a closed one never pays;
// an ad on screen pauses the application; the scripted one waits for its script.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/main_thread.h"
#include "engine/core/outside_input.h"
#include "engine/core/time.h"
#include "engine/services/ads.h"
#include "engine/services/local_ads.h"

namespace engine {
namespace {

// A tenth of a second per frame turns the settings below into whole frame counts: 0.5 s is 5
// frames, 1.0 s is 10 and 2.0 s is 20.
constexpr float kDt = 0.1f;

// What the handlers saw: the event, the frame it reached the main thread, and whether the
// provider raised it off the main thread.
struct Journal {
  struct Entry {
    std::string what;
    int64_t frame;
    bool raisedOffMain;
  };
  // Appended to only by the callbacks that Record posts, so the order here is the order in which
  // the main thread ran them.
  std::vector<Entry> entries;
  std::mutex mutex;
  // Taken when the fixture is built, which happens on the thread that runs the test and its
  // frames.
  std::thread::id mainId = std::this_thread::get_id();

  // Builds a handler for any event signature; the arguments are dropped and only the name is kept.
  // The handler holds a pointer to this journal, so the journal must outlive whatever may still
  // call it.
  template <class... Args>
  std::function<void(Args...)> Record(std::string what) {
    return [this, what](Args...) {
      // The thread is compared here, where the handler is called; inside the posted callback the
      // answer would say nothing about the provider.
      const bool offMain = std::this_thread::get_id() != mainId;
      // The frame count is read when the callback runs, so an entry carries the frame of delivery,
      // not the frame on which the event was raised.
      MainThread::Post([this, what, offMain] { entries.push_back({what, Time::frameCount(), offMain}); });
    };
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.what);
    return out;
  }
  // Returns the first entry of that name, or null. The pointer goes into the vector, so a later
  // frame that adds an entry can leave it dangling.
  const Entry* Find(const std::string& what) const {
    for (auto& e : entries)
      if (e.what == what) return &e;
    return nullptr;
  }
};

// Each test makes its own provider instead of finding one ready, so that it can change the
// settings first, as the fill test does.
class LocalAds : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    settings.initialiseSeconds = 0.5;
    settings.latencySeconds = 1.0;
    settings.videoSeconds = 2.0;
  }
  void TearDown() override {
    // The provider goes while the journal its handlers point to is still alive; as plain members,
    // the journal would be destroyed first.
    provider.reset();
    Engine::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(kDt);
  }
  // Needs the provider to be made already. OnAdFailedToShow is left unset, so a test that expects
  // a refused show must hook it up itself.
  std::shared_ptr<RewardedAd> WatchedRewardedAd() {
    auto ad = provider->CreateRewardedAd("unit");
    ad->OnAdLoaded = journal.Record("loaded");
    ad->OnAdFailedToLoad = journal.Record<std::string>("failedToLoad");
    ad->OnAdOpening = journal.Record("opening");
    ad->OnUserEarnedReward = journal.Record<AdReward>("reward");
    ad->OnAdClosed = journal.Record("closed");
    return ad;
  }

  AdSettings settings;
  std::unique_ptr<AdProvider> provider;
  Journal journal;
};

TEST_F(LocalAds, HouseAdEventsComeFromItsThreadOnTheFrameTheyFallDue) {
  provider = MakeHouseAdProvider(settings);
  Frames(1);
  provider->Initialize(journal.Record("initialised"));  // at 0.1 s: due 0.6 s
  Frames(10);
  // Frame 11 has run by now. The outcome fell due at 0.6 s, on frame 6, and the handler's entry
  // came through one frame later, on frame 7.
  const Journal::Entry* init = journal.Find("initialised");
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(init->frame, 7);  // due on frame 6
  EXPECT_TRUE(init->raisedOffMain);

  auto ad = WatchedRewardedAd();
  ad->LoadAd({});  // at 1.1 s: due 2.1 s
  // These frames end at 2.0 s, one frame short of the due time of 2.1 s.
  Frames(9);
  EXPECT_FALSE(ad->IsLoaded());
  // The ad's state changes on frame 21, when the load falls due; the event follows on frame 22.
  // Code that polls IsLoaded therefore sees the ad one frame before code that waits for
  // OnAdLoaded.
  Frames(1);
  EXPECT_TRUE(ad->IsLoaded());
  Frames(1);
  ASSERT_NE(journal.Find("loaded"), nullptr);
  EXPECT_EQ(journal.Find("loaded")->frame, 22);
  for (auto& e : journal.entries) EXPECT_TRUE(e.raisedOffMain) << e.what;
}

TEST_F(LocalAds, AWatchedVideoPaysThenClosesAndTheGameIsPausedWhileItShows) {
  provider = MakeHouseAdProvider(settings);
  auto ad = WatchedRewardedAd();
  provider->Initialize(nullptr);
  ad->LoadAd({});
  // 1.2 s is enough only because the load's second runs alongside the initialisation; one after
  // the other they would take 1.5 s.
  Frames(12);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  Frames(1);
  EXPECT_TRUE(provider->presentation().showing);
  EXPECT_TRUE(Application::isPaused());
  // Showing uses the ad up at once, so another show needs another load.
  EXPECT_FALSE(ad->IsLoaded());
  // 19 frames, or 1.9 s, have passed since the show, so the 2 s video is still running.
  Frames(18);
  EXPECT_TRUE(provider->presentation().showing);
  // The video ends on the 20th frame after the show, and the 21st delivers the reward and the
  // close.
  Frames(2);  // 2 s after the show
  EXPECT_FALSE(provider->presentation().showing);
  EXPECT_FALSE(Application::isPaused());
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
}

TEST_F(LocalAds, ClosingEarlyEarnsNothingAndAShowWithNothingLoadedFails) {
  provider = MakeHouseAdProvider(settings);
  auto ad = WatchedRewardedAd();
  ad->OnAdFailedToShow = journal.Record<std::string>("failedToShow");
  provider->Initialize(nullptr);
  // Nothing has been loaded yet, so this show must end in failedToShow and must not block the
  // later load and show.
  ad->Show();
  Frames(1);
  ad->LoadAd({});
  // Ten frames for the load to fall due and one more for its event.
  Frames(11);
  ad->Show();
  Frames(3);
  // Only 0.3 s of the 2 s video has played, so the close arrives without a reward and the pause is
  // lifted.
  provider->CloseShownAd();
  Frames(2);
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"failedToShow", "loaded", "opening", "closed"}));
  EXPECT_FALSE(Application::isPaused());
}

TEST_F(LocalAds, FillDecidesWhichLoadsGetAnAd) {
  settings.fill = 0.0;
  provider = MakeHouseAdProvider(settings);
  auto ad = WatchedRewardedAd();
  std::shared_ptr<RewardedInterstitialAd> interstitial;
  std::string error;
  // The callback may run on the provider's thread, so it posts its results. The ad and the error
  // text are captured by value to outlive the call, while the test's locals are written on the
  // main thread.
  provider->LoadRewardedInterstitial("unit", {}, [&](std::shared_ptr<RewardedInterstitialAd> a, std::string e) {
    MainThread::Post([&, a, e] {
      interstitial = a;
      error = e;
    });
  });
  ad->LoadAd({});
  Frames(12);
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"failedToLoad"}));
  EXPECT_EQ(interstitial, nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(LocalAds, TheScriptedProviderShowsUntilItIsWatchedAndHoldsInitialisationWhenAsked) {
  provider = MakeScriptedAdProvider(settings);
  // Set answers with an empty string when it accepts a value and with an error text when it does
  // not.
  ASSERT_EQ(provider->Set("initialised", "false"), "");
  provider->Initialize(journal.Record("initialised"));
  Frames(5);
  EXPECT_EQ(journal.Find("initialised"), nullptr);
  ASSERT_EQ(provider->Set("initialised", "true"), "");
  Frames(2);
  EXPECT_NE(journal.Find("initialised"), nullptr);

  auto ad = WatchedRewardedAd();
  ad->LoadAd({});
  // One frame is enough although the settings ask for 1 s of latency: the scripted provider does
  // not wait for it.
  Frames(1);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  // 10 s, five times the configured video length, to show that no timer ends this ad.
  Frames(100);
  EXPECT_TRUE(provider->presentation().showing);
  provider->FinishShownAd();
  Frames(2);
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"initialised", "loaded", "opening", "reward", "closed"}));

  // From here a load brings no ad. The single frame below is a fair wait, since one frame was
  // enough for the load above.
  EXPECT_EQ(provider->Set("ready", "none"), "");
  ad->LoadAd({});
  Frames(1);
  EXPECT_FALSE(ad->IsLoaded());
  // A refused key or value comes back as a message, so a mistyped script shows up instead of being
  // ignored.
  EXPECT_NE(provider->Set("fill", "2"), "");
  EXPECT_NE(provider->Set("colour", "red"), "");
}

TEST_F(LocalAds, AnAppOpenAdPresentsRecordsAnImpressionAndDismissesItself) {
  provider = MakeHouseAdProvider(settings);
  std::shared_ptr<AppOpenAd> appOpen;
  provider->Initialize(nullptr);
  provider->LoadAppOpen("unit", ScreenOrientation::LandscapeLeft, {},
                        [&](std::shared_ptr<AppOpenAd> a, std::string) { MainThread::Post([&, a] { appOpen = a; }); });
  Frames(12);
  ASSERT_NE(appOpen, nullptr);
  // The handlers can be attached only now, because the ad object first exists when the load
  // delivers it; they must be in place before Show.
  appOpen->OnAdDidPresentFullScreenContent = journal.Record("presented");
  appOpen->OnAdDidRecordImpression = journal.Record("impression");
  appOpen->OnAdDidDismissFullScreenContent = journal.Record("dismissed");
  appOpen->OnAdFailedToPresentFullScreenContent = journal.Record<std::string>("failedToPresent");
  appOpen->Show();
  Frames(1);
  EXPECT_EQ(provider->presentation().kind, AdKind::AppOpen);
  // The cast drops any fraction of a frame, and the added frame, with the one already run, leaves
  // room for the dismissal to be delivered.
  Frames(static_cast<int>(settings.appOpenSeconds / kDt) + 1);
  appOpen->Show();  // used up
  Frames(2);
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"presented", "impression", "dismissed", "failedToPresent"}));
}

// Keeps what the game took from outside by frame, and hands it back when replaying.
class FrameTape final : public OutsideInput::Tape {
 public:
  bool replay = false;
  // Keyed by frame number, so a replay matches only if its frames are counted from the same start
  // as the recording's.
  std::map<int64_t, std::vector<std::pair<std::string, std::string>>> byFrame;
  // The views are copied into strings, as the caller's text need not last beyond the call.
  void Event(std::string_view channel, std::string_view payload) override {
    byFrame[Time::frameCount()].emplace_back(channel, payload);
  }
  void Value(std::string_view, std::string_view) override {}
  bool replaying() const override { return replay; }
  // Hands out a copy and leaves the tape as it was; a frame with nothing recorded gives an empty
  // list.
  std::vector<std::pair<std::string, std::string>> TakeFrameEvents() override {
    auto it = byFrame.find(Time::frameCount());
    return it == byFrame.end() ? std::vector<std::pair<std::string, std::string>>{} : it->second;
  }
};

TEST_F(LocalAds, AReplayTakesTheRecordedOutcomesInsteadOfAskingTheService) {
  FrameTape tape;
  OutsideInput::SetTape(&tape);
  struct Run {
    std::vector<std::pair<std::string, int64_t>> seen;
    std::vector<bool> pausedWhileShown;
    nlohmann::json described;
  };
  // One whole session from a reset engine, run the same way live and replayed. The load is asked
  // for at 0.1 s and due at 1.1 s, the show comes at 1.6 s and the video ends at 3.6 s, inside the
  // 25 frames that follow.
  auto play = [&] {
    Engine::Reset();
    journal.entries.clear();
    provider = MakeHouseAdProvider(settings);
    provider->Initialize(journal.Record("initialised"));
    auto ad = WatchedRewardedAd();
    Frames(1);
    ad->LoadAd({});
    Frames(15);
    ad->Show();
    Run run;
    for (int i = 0; i < 25; ++i) {
      Frames(1);
      // Noted for each frame, so a replay that pauses or resumes one frame off is caught as well.
      run.pausedWhileShown.push_back(provider->presentation().showing && Application::isPaused());
    }
    for (auto& e : journal.entries) run.seen.emplace_back(e.what, e.frame);
    run.described = provider->Describe();
    run.described.erase("fill");  // the setting, not an outcome
    provider.reset();
    return run;
  };
  const Run recorded = play();
  ASSERT_FALSE(tape.byFrame.empty());
  tape.replay = true;
  settings.fill = 0;  // asked live, the service would fill nothing now
  const Run replayed = play();
  // The tape is a local of this test, so the engine must let go of it before the test returns.
  OutsideInput::SetTape(nullptr);

  EXPECT_EQ(replayed.seen, recorded.seen);
  EXPECT_EQ(replayed.pausedWhileShown, recorded.pausedWhileShown);
  EXPECT_EQ(replayed.described, recorded.described);
  // Two empty runs would also be equal; this makes sure that the whole sequence really took place.
  std::vector<std::string> names;
  for (auto& [what, frame] : replayed.seen) names.push_back(what);
  EXPECT_EQ(names, (std::vector<std::string>{"initialised", "loaded", "opening", "reward", "closed"}));
}

// The ad's pause and the player's are kept apart: ending the second must not end the first, and
// the game resumes only once the ad is gone.
TEST_F(LocalAds, ComingBackWhileAnAdCoversTheGameIsNoResume) {
  provider = MakeScriptedAdProvider(settings);
  auto ad = WatchedRewardedAd();
  provider->Initialize(nullptr);
  ad->LoadAd({});
  Frames(3);
  ad->Show();
  Frames(1);
  ASSERT_TRUE(Application::isPaused());
  Application::SetPaused(true);  // the player leaves...
  Application::SetPaused(false);  // ...and comes back to the ad
  EXPECT_TRUE(Application::isPaused());
  provider->FinishShownAd();
  Frames(1);
  EXPECT_FALSE(Application::isPaused());
}

}  // namespace
}  // namespace engine
