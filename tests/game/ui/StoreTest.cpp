// The store on the real menu scene, paid through the scripted ad service: pack counters, the
// delayed payment with its notification and flying coins, and the pack a button's name picks.
#include "tests/game/services/AdsWorld.h"

#include "engine/core/time.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/fx/CoinMove.h"
#include "game/fx/MovableTextEffect.h"
#include "game/ui/StoreListener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;

// Open brings up the store with scripted ads, and Watch plays one rewarded video to its end. The
// tests then step time around the payout, which follows about a second after the video that
// completes a pack.
class Store : public AdsWorld {
 protected:
  void Open() {
    // The scripted service has to be chosen before Boot, so that the scenes meet it from their
    // first frame.
    UseScripted();
    Boot();
    ASSERT_TRUE(Click("Shop"));
    ASSERT_NE(StoreListener::Instance.get(), nullptr);
  }
  void Watch(const char* pack) {
    ASSERT_TRUE(Click(pack));
    ASSERT_TRUE(Ads().presentation().showing);
    Ads().FinishShownAd();
    // Long enough for the counter to change, and far too short for the delayed payment to arrive.
    Run(0.05f);
  }
  // The index is the pack number minus one: CoinsPack1 uses text 0 and CoinsPack3 uses text 2.
  // CoinsPack0 needs a single video and has no counter among these.
  std::string Counter(int i) const { return StoreListener::Instance->videoCounterTexts[i]->text; }
  std::vector<std::string> Specials() const { return Print("menus")["specialMenus"]; }
  int FlyingCoins() const {
    int n = 0;
    for (CoinMove* c : engine::GameObject::FindObjectsOfType<CoinMove>()) n += c ? 1 : 0;
    return n;
  }
};

TEST_F(Store, PackTwoCountsTwoVideosThenPaysAThousandASecondLater) {
  Open();
  Watch("CoinsPack2");
  EXPECT_EQ(Counter(1), "1/3");
  Watch("CoinsPack2");
  EXPECT_EQ(Counter(1), "2/3");
  EXPECT_EQ(UserPrefs::totalCoins, 500);
  Watch("CoinsPack2");
  EXPECT_EQ(Counter(1), "0/3");
  EXPECT_EQ(UserPrefs::VideoPack2Counter, 0);
  Run(0.8f);
  EXPECT_EQ(UserPrefs::totalCoins, 500);
  Run(0.25f);
  EXPECT_EQ(UserPrefs::totalCoins, 1500);
  EXPECT_EQ(Specials(), (Strings{"Shop", "NotificationPopUp"}));
  EXPECT_EQ(GameManager::Instance()->popUpTxt, "Congratulations! You successfully Got 1,000 Coins");
  Run(1.1f);  // the notification closes the store with it
  EXPECT_TRUE(Specials().empty());
}

// Over the HUD the store holds the level nearly still; its settings pop-up still closes.
TEST_F(Store, TheSettingsPopUpClosesWhileTheGameStandsNearlyStill) {
  Open();
  // At this scale half a real second is half a millionth of a game second, so the pop-up can slide
  // away only if its movement runs on real time.
  engine::Time::setTimeScale(0.000001f);
  auto touch = [&](const char* name) {
    engine::Button* b = engine::EventSystem::FindReachableButton(name);
    if (b) b->Press();
    Run(0.05f);
    return b != nullptr;
  };
  ASSERT_TRUE(touch("btn_Settings"));
  ASSERT_TRUE(touch("btn_SettingsClose"));
  Run(0.5f);
  EXPECT_EQ(engine::EventSystem::FindReachableButton("btn_SettingsClose"), nullptr);
  EXPECT_TRUE(touch("btn_Settings")) << "the settings button is back";
  // Closing the store while the pop-up slides away takes it along.
  ASSERT_TRUE(touch("btn_SettingsClose"));
  ASSERT_TRUE(touch("btn_ShopBack"));
  ASSERT_TRUE(Click("Shop"));
  EXPECT_EQ(engine::EventSystem::FindReachableButton("btn_SettingsClose"), nullptr);
  EXPECT_NE(engine::EventSystem::FindReachableButton("btn_Settings"), nullptr);
}

// The main menu and the store each have a top bar; the store's, made once for the whole run,
// must not show a setting switched on the main menu's as it was.
TEST_F(Store, ItsSwitchesShowTheSettingsChangedOnTheMainMenusTopBar) {
  // The store is opened and closed once before the switches change, so its top bar already exists
  // with the old values and has to refresh when it is opened again.
  Open();
  ASSERT_TRUE(Click("btn_ShopBack"));
  // A switch is named after the face it shows: pressing SoundOn turns the sound off and SoundOff
  // takes its place.
  ASSERT_TRUE(Click("SoundOn"));
  ASSERT_TRUE(Click("MusicOn"));
  ASSERT_FALSE(UserPrefs::isSound);
  ASSERT_FALSE(UserPrefs::isMusic);
  ASSERT_TRUE(Click("Shop"));
  for (const char* face : {"SoundOff", "MusicOff"})
    EXPECT_NE(engine::EventSystem::FindReachableButton(face), nullptr) << face;
  for (const char* face : {"SoundOn", "MusicOn"})
    EXPECT_EQ(engine::EventSystem::FindReachableButton(face), nullptr) << face;
}

// The payment is already due when the store closes, so it must not depend on the store staying
// open. Pack 0 pays 200 after one video: 500 + 200 = 700.
TEST_F(Store, ClosingTheStoreRightAfterARewardStillPaysTheCoins) {
  Open();
  Watch("CoinsPack0");
  ASSERT_TRUE(Click("btn_ShopBack"));
  Run(1.5f);
  EXPECT_EQ(UserPrefs::totalCoins, 700);
}

TEST_F(Store, APackRewardSendsSixCoinsFlyingATenthOfASecondApart) {
  Open();
  Watch("CoinsPack0");
  // About 0.15 seconds after the reward, coins leaving a tenth of a second apart are only partly
  // out. The sixth leaves at about half a second, before the check at 0.75.
  Run(0.1f);
  const int early = FlyingCoins();
  EXPECT_GE(early, 1);
  EXPECT_LT(early, 6);
  Run(0.6f);
  EXPECT_EQ(FlyingCoins(), 6);  // all out, none landed yet
  Run(1.0f);
  EXPECT_EQ(FlyingCoins(), 0);
}

// The same store object is shown again on the next opening, so a coin left under it would reappear
// frozen in mid-air.
TEST_F(Store, CoinsCutOffByClosingTheStoreDoNotHangInItWhenItOpensAgain) {
  Open();
  Watch("CoinsPack0");
  Run(0.3f);  // some coins in flight
  ASSERT_GT(FlyingCoins(), 0);
  ASSERT_TRUE(Click("btn_ShopBack"));
  Run(2.0f);
  ASSERT_TRUE(Click("Shop"));
  Run(2.0f);
  EXPECT_EQ(FlyingCoins(), 0);
}

TEST_F(Store, ACounterSavedOutsideItsPackStillReachesThePayout) {
  struct Case {
    const char* pack;
    int* counter;
    int text;
    int saved;
    int coinsPaid;
    const char* shown;
  };
  Open();
  // A saved 4 in a pack of two is already past the goal, so the next video pays and resets it to
  // 0/2. A saved 3 of 4 is completed by this video. A saved -5 counts as 0, so the video gives 1/3
  // and no coins.
  for (Case c : {Case{"CoinsPack1", &UserPrefs::VideoPack1Counter, 0, 4, 500, "0/2"},
                 Case{"CoinsPack3", &UserPrefs::VideoPack3Counter, 2, 3, 2000, "0/4"},
                 Case{"CoinsPack2", &UserPrefs::VideoPack2Counter, 1, -5, 0, "1/3"}}) {
    // A payout's notification closes the store along with itself, so the store has to be opened
    // again before the next case.
    if (Specials().empty()) {
      ASSERT_TRUE(Click("Shop"));
    }
    *c.counter = c.saved;
    const int before = UserPrefs::totalCoins;
    Watch(c.pack);
    EXPECT_EQ(Counter(c.text), c.shown) << c.pack << " saved " << c.saved;
    Run(1.1f);
    EXPECT_EQ(UserPrefs::totalCoins - before, c.coinsPaid) << c.pack << " saved " << c.saved;
    Run(1.1f);  // a notification closes the store with it
  }
}

// A name that matches no pack, the empty one included, falls back to pack 0.
TEST_F(Store, AButtonsNamePicksItsPack) {
  struct Case {
    const char* name;
    RewardType kind;
  };
  for (Case c : {Case{"CoinsPack0", RewardType::GET_COIN_Pack0}, Case{"CoinsPack1", RewardType::GET_COIN_Pack1},
                 Case{"CoinsPack2", RewardType::GET_COIN_Pack2}, Case{"CoinsPack3", RewardType::GET_COIN_Pack3},
                 Case{"SomethingElse", RewardType::GET_COIN_Pack0}, Case{"", RewardType::GET_COIN_Pack0}})
    EXPECT_EQ(StoreListener::GetRewardType(c.name), c.kind) << c.name;
}

TEST_F(Store, WithNoVideoTheStoreShowsNoMoreAdsAndNothingCounts) {
  UseScripted();
  // Set between choosing the service and booting, so there is no video ready from the start. The
  // pack's counter has to stay at 0, because only a finished video counts.
  Set("ready", "none");
  Boot();
  ASSERT_TRUE(Click("Shop"));
  ASSERT_TRUE(Click("CoinsPack1"));
  EXPECT_EQ(ShownSubMenus(), (Strings{"NoMoreAds"}));
  EXPECT_EQ(UserPrefs::VideoPack1Counter, 0);
  ASSERT_NE(engine::EventSystem::FindReachableButton("btn_NoMoreAdsClose"), nullptr) << "it lies over the store";
  ASSERT_TRUE(Click("btn_NoMoreAdsClose"));
  EXPECT_TRUE(ShownSubMenus().empty());
}

// Over the HUD the store holds the level nearly still; saying there is no video does not let the
// level play on behind it.
TEST_F(Store, ClosingNoMoreAdsKeepsTheStoresPace) {
  UseScripted();
  Set("ready", "none");
  Boot();
  ASSERT_TRUE(Click("Shop"));
  // Set after the store has opened, to give the pace it has over the HUD. Closing NoMoreAds must
  // leave this value alone; only closing the store itself brings the scale back to 1.
  engine::Time::setTimeScale(0.000001f);
  ASSERT_TRUE(Click("CoinsPack3"));
  ASSERT_TRUE(Click("btn_NoMoreAdsClose"));
  EXPECT_TRUE(ShownSubMenus().empty());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.000001f);
  ASSERT_TRUE(Click("btn_ShopBack"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The store over the HUD holds the level nearly still; the "loading the video" strip still goes.
TEST_F(Store, TheLoadingStripGoesInRealSeconds) {
  UseScripted();
  Set("ready", "none");
  Boot();
  ASSERT_TRUE(Click("Shop"));
  engine::Time::setTimeScale(0.000001f);
  ASSERT_TRUE(Click("CoinsPack2"));
  // Click has already run 0.1 seconds, so the strip is still up at that point. It is gone after
  // 0.3 more real seconds, a span that would hardly register in game time at this scale.
  ASSERT_NE(engine::GameObject::Find("AdsLoadPannel"), nullptr);
  Run(0.3f);
  EXPECT_EQ(engine::GameObject::Find("AdsLoadPannel"), nullptr);
}

// The count is the amount without its sign, capped at six: -4 gives 4 coins, 200 gives 6 and 0
// gives none.
TEST(CoinEffect, AnAmountSpawnsAsManyCoinsAsItsSizeUpToSix) {
  for (auto [amount, coins] : {std::pair{200, 6}, {3, 3}, {-4, 4}, {-200, 6}, {0, 0}})
    EXPECT_EQ(MovableTextEffect::CoinCount(amount), coins) << amount;
}

TEST(CoinEffect, TheSwingCurveIsStraightBetweenItsKeys) {
  // 0.25 lies halfway between the keys at 0 and 0.5, so the value is 0.5. Past the last key the
  // curve holds that key's value, which is why 2.0 gives 0.
  SwingCurve curve{{{0, 0}, {0.5f, 1}, {1, 0}}};
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 0.0f);
}

TEST(CoinEffect, ACoinSwingsSidewaysAtMidFlightAndLandsOnTheTarget) {
  // These tests have no fixture, so this one resets the engine itself, here and again at the end.
  engine::Engine::Reset();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>()->Stretch();
  canvas->AddComponent<engine::Canvas>();
  auto node = [&](const char* name, engine::Vector2 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetParent(&canvas->transform(), false);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {40, 40};
    rect->anchoredPosition = at;
    return go;
  };
  engine::RectTransform* target = node("Counter", {300, 200})->GetComponent<engine::RectTransform>();
  engine::GameObject* coinObject = node("Coin", {0, 0});
  auto* coin = coinObject->AddComponent<CoinMove>();
  coin->animationCurve = {{{0, 1}, {1, 1}}};  // a full swing all the way
  coin->directionFactor = 0.1f;
  const engine::Vector2 start = coinObject->GetComponent<engine::RectTransform>()->ScreenRect().center();
  const engine::Vector2 end = target->ScreenRect().center();
  coin->SetCoinsMove(engine::Vector3(start, 0), target);
  // 1/64 is exact in binary, so 32 frames add up to exactly half a second and 64 to exactly one,
  // with no rounding drift in the expected positions.
  constexpr float kStep = 1.0f / 64;
  for (int i = 0; i < 32; ++i) engine::Engine::Get().Frame(kStep);  // half a second
  const engine::Vector2 mid = coinObject->GetComponent<engine::RectTransform>()->ScreenRect().center();
  // Halfway through, the coin has covered half the distance on both axes, and the swing adds 60 to
  // x alone.
  EXPECT_NEAR(mid.x, start.x + 0.5f * (end.x - start.x) + 60.0f, 0.5f);
  EXPECT_NEAR(mid.y, start.y + 0.5f * (end.y - start.y), 0.5f);

  // With the curve still at 1 the sideways offset would remain at the end, and the coin would land
  // beside the target.
  coin->animationCurve = {{{0, 0}, {1, 0}}};  // no swing at the end
  // The Ref turns false once the object is destroyed, which a raw pointer could not show. The coin
  // is still there on arrival and is gone within the two frames after it.
  engine::Ref<engine::GameObject> alive(coinObject);
  for (int i = 0; i < 32; ++i) engine::Engine::Get().Frame(kStep);
  ASSERT_TRUE(alive);
  const engine::Vector2 landed = coinObject->GetComponent<engine::RectTransform>()->ScreenRect().center();
  EXPECT_NEAR(landed.x, end.x, 0.01f);
  EXPECT_NEAR(landed.y, end.y, 0.01f);
  engine::Engine::Get().Frame(kStep);
  engine::Engine::Get().Frame(kStep);
  EXPECT_FALSE(alive);
  engine::Engine::Reset();
}

}  // namespace
}  // namespace game::testing
