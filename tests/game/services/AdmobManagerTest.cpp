// The ad manager's choices on a reward request and an interstitial moment, and the app-open ads
// around them, on the real start scene with the scripted ad service.
#include "tests/game/services/AdsWorld.h"

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/CP_Single.h"
#include "game/services/HouseAdPanel.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;
// Checks which ad the manager chooses, what it reports and when the reward is given. A test
// installs the scripted provider and its settings, boots the start scene, asks for an ad, runs
// some frames, and then compares the recorded analytics events, the provider's current
// presentation and the captured log. Provider and settings come before Boot because the manager
// begins initialising and loading during it. This prefix marks a granted reward in the log, so
// counting it tells whether the reward was given and how many times.
constexpr const char* kGranted = "Texture Unlocked outside : ";

class AdmobManagerFlow : public AdsWorld {};

TEST_F(AdmobManagerFlow, ARewardRequestBeforeInitialisationDoesNothingAtAll) {
  UseScripted();
  Set("initialised", "false");
  Boot();
  AskForReward();
  AdsCaller::instance->ShowInterstitialAd();
  Run(0.5f);
  EXPECT_TRUE(AdEvents().empty());
  EXPECT_TRUE(ShownSubMenus().empty());
  EXPECT_FALSE(Ads().presentation().showing);
  EXPECT_EQ(LogCount("Admob ShowRewardedAd:"), 0);
}

// One row of the table: what can be filled, and what a reward request must then send, cover and
// open.
struct Choice {
  const char* name;
  const char* ready;     // what the service can fill
  const char* event;     // the ad event the request sends
  bool shows;            // an ad covers the screen
  const char* submenu;   // shown after the request ("" none)
};

class RewardRequest : public AdsWorld, public ::testing::WithParamInterface<Choice> {};

TEST_P(RewardRequest, PicksTheVideoThenTheInterstitialThenNoMoreAds) {
  const Choice c = GetParam();
  UseScripted();
  Set("ready", c.ready);
  Boot();
  // Booting already logs loads, so the failed request's extra load is measured against this
  // baseline.
  const int loadsBefore = LogCount("Admob LoadRewarded");
  AskForReward();
  Run(0.2f);
  EXPECT_EQ(AdEvents(), (Strings{c.event}));
  EXPECT_EQ(Ads().presentation().showing, c.shows);
  // The application has to be paused exactly when an ad covers the screen.
  EXPECT_EQ(engine::Application::isPaused(), c.shows);
  // Tests the first character, so the empty string in a row selects the branch where an ad was
  // shown.
  if (*c.submenu) {
    EXPECT_EQ(ShownSubMenus(), (Strings{c.submenu}));
    EXPECT_EQ(LogCount("Admob LoadRewarded"), loadsBefore + 1);
    // An absolute count taken over the whole capture, boot included, unlike the load count above
    // it.
    EXPECT_EQ(LogCount("Admob Request RewardedInterstitial"), 2);
    EXPECT_EQ(LogCount(kGranted), 0);
  } else {
    EXPECT_TRUE(ShownSubMenus().empty());
    EXPECT_EQ(LogCount(kGranted), 0);  // nothing before the reward is earned
    // Ends the ad as watched to the end. The log has no grant before this call and exactly one
    // after it.
    Ads().FinishShownAd();
    Run(0.1f);
    EXPECT_EQ(LogCount(kGranted), 1);
    EXPECT_FALSE(engine::Application::isPaused());
  }
}

INSTANTIATE_TEST_SUITE_P(
    ByWhatIsLoaded, RewardRequest,
    ::testing::Values(Choice{"VideoLoaded", "rewarded", "ad Show RewardedVideo admob Rewarded_Simple", true, ""},
                      Choice{"OnlyAnInterstitial", "interstitial", "ad Show RewardedVideo admob Rewarded_Interstitial",
                             true, ""},
                      Choice{"Neither", "none", "ad FailedShow RewardedVideo admob Rewarded_Failed", false, "NoMoreAds"}),
    [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

// A rewarded interstitial shows once; the next request, with nothing new loaded, says so.
TEST_F(AdmobManagerFlow, AShownInterstitialIsNotOfferedAgain) {
  UseScripted();
  Set("ready", "interstitial");
  Boot();
  Set("ready", "none");  // the one held stays; its successor fails to load
  AskForReward();
  Run(0.1f);
  Ads().FinishShownAd();
  Run(0.2f);
  ASSERT_EQ(LogCount(kGranted), 1);
  AskForReward();
  Run(0.2f);
  EXPECT_EQ(AdEvents(), (Strings{"ad Show RewardedVideo admob Rewarded_Interstitial",
                                 "ad FailedShow RewardedVideo admob Rewarded_Failed"}));
  EXPECT_EQ(ShownSubMenus(), (Strings{"NoMoreAds"}));
  EXPECT_EQ(LogCount("Rewarded interstitial ad has failed to present."), 0);
}

TEST_F(AdmobManagerFlow, ClosingAVideoEarlyGrantsNothingAndLoadsTheNextOne) {
  UseScripted();
  Boot();
  AskForReward();
  Run(0.1f);
  // Closes the ad before it is finished, the counterpart of FinishShownAd: the closed event
  // arrives but no grant does.
  Ads().CloseShownAd();
  Run(0.2f);
  EXPECT_EQ(LogCount(kGranted), 0);
  EXPECT_EQ(LogCount("Admob HandleRewardedAdClosed event received"), 1);
  EXPECT_EQ(LogCount("Admob HandleRewardedAdLoaded event received"), 2);
}

TEST_F(AdmobManagerFlow, AnInterstitialMomentAfterInitialisationSendsInterstitialFailed) {
  UseScripted();
  Boot();
  // No frames run between this call and the checks, so both events have to be sent, in this order,
  // during the call itself.
  AdsCaller::instance->ShowInterstitialAd();
  // Then the game's own cross-promotion interstitial opens (offline here: a built-in entry).
  EXPECT_EQ(AdEvents(), (Strings{"ad FailedShow Interstitial admob Interstitial_Failed",
                                 "ad Show Interstitial CrossPromotion Offline_CP"}));
  EXPECT_EQ(LogCount("Admob Show Interstitial:False"), 1);
}

// A result screen's home button marks the moment and loads the menu scene in the same press.
TEST_F(AdmobManagerFlow, TheGameBehindThePromotionPanelStaysStoppedThroughASceneLoad) {
  UseScripted();
  Boot();
  Run(3.0f);
  ASSERT_EQ(Scene(), "Plugins");
  AdsCaller::instance->ShowInterstitialAd();
  GameManager::Instance()->LoadMainMenu();
  Run(1.0f / 60);  // a press between frames: that frame has already run at normal speed
  const float before = engine::Time::time();
  Run(3.0f);
  ASSERT_EQ(Scene(), "Plugins");
  ASSERT_NE(engine::GameObject::Find("CP_Interstitial"), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(engine::Time::time(), before);
  ASSERT_TRUE(Click("btn_CPClose"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdmobManagerFlow, NoAppOpenAdOnTheReturnFromAVideoButOneOnTheNextReturn) {
  // AdsWorld's SetUp turns app-open ads off, so tests about them switch the setting on again
  // before booting.
  GameSettings::appOpenAds = true;
  UseScripted();
  Boot();
  AskForReward();
  Run(0.1f);
  Ads().FinishShownAd();
  Run(0.2f);
  EXPECT_FALSE(Ads().presentation().showing);
  // Closing the video also brings the application back from a pause, which must not count as the
  // player returning to the game.
  EXPECT_EQ(LogCount("AppOpenAd show on pause:"), 0);
  engine::Application::SetPaused(true);  // the player leaves the game...
  Run(0.1f);
  engine::Application::SetPaused(false);  // ...and comes back
  Run(0.1f);
  EXPECT_TRUE(Ads().presentation().showing);
  EXPECT_EQ(Ads().presentation().kind, engine::AdKind::AppOpen);
  EXPECT_TRUE(AppOpenAdManager::isShowingAd);
}

TEST_F(AdmobManagerFlow, TwoAppOpenAttemptsWithinASecondShowOne) {
  GameSettings::appOpenAds = true;
  UseScripted();
  Boot();
  auto* appOpen = engine::GameObject::FindObjectOfType<AppOpenAdManager>();
  ASSERT_NE(appOpen, nullptr);
  appOpen->ShowAppOpenAd();
  Run(0.05f);
  Ads().CloseShownAd();
  Run(0.1f);  // dismissed, and a new one loaded
  // About 0.15 s after the first attempt. The earlier ad is gone and another is loaded, so only
  // the short interval can hold this one back; the shown count stays at 1.
  appOpen->ShowAppOpenAd();
  Run(0.1f);
  EXPECT_FALSE(Ads().presentation().showing);
  EXPECT_EQ(Ads().Describe()["shown"]["appOpen"], 1);
  EXPECT_EQ(LogCount("appOpen toggle:False"), 1);
  Run(1.0f);
  // By now about 1.25 s have passed since the first attempt, so the ad may show and the count
  // rises to 2.
  appOpen->ShowAppOpenAd();
  Run(0.05f);
  EXPECT_EQ(Ads().Describe()["shown"]["appOpen"], 2);
}

TEST_F(AdmobManagerFlow, HouseAdEventsReachTheGameOnTheMainThread) {
  engine::Ads::settings.videoSeconds = 1.0;
  engine::Ads::settings.latencySeconds = 0.2;
  Boot();  // the default provider: house ads on their own thread
  Run(0.5f);
  AskForReward();
  // Longer than the 1.0 s video and the 0.2 s latency together, so opening, reward and closing all
  // fall inside this run.
  Run(1.3f);  // the handlers assert they run on the main thread
  EXPECT_EQ(LogCount("Admob HandleRewardedAdOpening event received"), 1);
  EXPECT_EQ(LogCount(kGranted), 1);
  EXPECT_EQ(LogCount("Admob HandleRewardedAdRewarded event received for 1 coins"), 1);
  EXPECT_EQ(LogCount("Admob HandleRewardedAdClosed event received"), 1);
}

// Needs no booted world: the choice depends only on the serial number and the list passed in,
// which is why it is a plain TEST.
TEST(HouseAdEntries, TheOtherGamesTakeTurnsAndThisGameShowsOnlyWhenAlone) {
  const std::string self = GameSettings::applicationIdentifier;
  const std::vector<PromotionEntry> mixed = {{"A", "com.example.a"}, {"Us", self}, {"B", "com.example.b"}};
  struct Case {
    std::vector<PromotionEntry> entries;
    std::vector<int> bySerial;  // serials 1, 2, 3, 4
  };
  // In the mixed list this game sits at index 1 and is skipped, leaving 0 and 2 to alternate:
  // serial 1 gives 0, serial 2 gives 2, serial 3 gives 0 again. Alone, this game is chosen at
  // index 0, and an empty list gives -1.
  const Case cases[] = {
      {mixed, {0, 2, 0, 2}},
      {{{"Us", self}}, {0, 0, 0, 0}},
      {{}, {-1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    std::vector<int> picked;
    for (long long serial = 1; serial <= 4; ++serial) picked.push_back(HouseAdPanel::EntryFor(serial, c.entries));
    EXPECT_EQ(picked, c.bySerial) << c.entries.size() << " entries";
  }
}

TEST_F(AdmobManagerFlow, ThePromotionTileFallsBackOnTheHouseAdsOwnList) {
  Boot();
  Run(3.0f);
  const auto* tile = engine::GameObject::FindObjectOfType<CP_Single>();
  ASSERT_NE(tile, nullptr);
  const auto& entries = GameSettings::promotionEntries;
  // An ASSERT, because the loop below indexes both lists with the same i.
  ASSERT_EQ(tile->backupCP.size(), entries.size());
  int thisGame = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(tile->backupCP[i].bundleID, entries[i].storeId);
    EXPECT_EQ(tile->backupCP[i].largeCP, entries[i].picture);
    EXPECT_EQ(tile->backupCP[i].smallCP, entries[i].icon);
    // Adds 1 for each entry flagged as this game; exactly one entry in the list may carry the
    // flag.
    thisGame += tile->backupCP[i].isCurrentGame;
  }
  EXPECT_EQ(thisGame, 1);
}

}  // namespace
}  // namespace game::testing
