// The attack shop over a real level, paid with coins or through the scripted ad service: the
// price, the video's two charges, the near stop while it is open, and a video reward that finds
// no shop.
#include "tests/game/services/AdsWorld.h"

#include "engine/core/time.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/services/RewardedAdsController.h"
#include "game/ui/BuyAttack.h"
#include "game/ui/LevelStart.h"
#include "game/ui/NotifyButton.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;

class AttackShop : public AdsWorld {
 protected:
  void Play(const char* adsReady = "any") {
    UseScripted();
    Set("ready", adsReady);
    Boot();
    UserPrefs::isTutorialFinished = true;  // the attack buttons are taught in the tutorial
    UserPrefs::tutorialLevel = 2;
    StartLevel(1, 4);
    for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().buildIndex != 2; ++i) Run(1.0f / 60);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 2);
    Run(7.0f);
    ASSERT_TRUE(Click("btn_StartMission"));
    Run(0.5f);
  }
  void OpenFor(const char* addButton) {
    engine::Button* add = engine::EventSystem::FindClickableButton(addButton);
    ASSERT_NE(add, nullptr) << addButton;
    add->Press();
    Run(0.05f);
  }
  BuyAttack* Shop() const {
    engine::GameObject* menu = UIManager::Instance->GetActiveSubMenu("AttackBuyMenu");
    return menu ? menu->GetComponent<BuyAttack>() : nullptr;
  }
  std::vector<std::string> Specials() const { return Print("menus")["specialMenus"]; }
  // Game time passes at the shop's pace while it is open: step in real frames.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(1.0f / 60);
  }
};

TEST_F(AttackShop, ExactlyAThousandCoinsBuysFiveChargesAndLeavesNothing) {
  Play();
  UserPrefs::totalCoins = 1000;
  OpenFor("FireAttackButtonAdd");
  ASSERT_NE(Shop(), nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0000001f);
  EXPECT_EQ(ShownSubMenus(), (Strings{"AttackBuyMenu"}));
  engine::EventSystem::FindClickableButton("btn_BuyWithCoins")->Press();
  Frames(2);
  EXPECT_EQ(UserPrefs::totalCoins, 0);
  EXPECT_EQ(UserPrefs::fireballAttack, 5);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(ShownSubMenus().empty());
  EXPECT_EQ(Specials(), (Strings{"NotificationPopUp"}));
  EXPECT_EQ(GameManager::Instance()->popUpTxt, BuyAttack::kBought);
  EXPECT_EQ(NotifyButton::ChargesOf(NotifyButton::AttackType::fireballAttack), 5);
  EXPECT_EQ(engine::EventSystem::FindClickableButton("FireAttackButtonAdd"), nullptr) << "the add sign left with charges";
  EXPECT_NE(engine::EventSystem::FindClickableButton("FireAttackButton"), nullptr);
}

TEST_F(AttackShop, TooFewCoinsKeepsTheShopOpenAndDeductsNothing) {
  Play();
  UserPrefs::totalCoins = 999;
  OpenFor("ProjectileAttackButtonAdd");
  engine::EventSystem::FindClickableButton("btn_BuyWithCoins")->Press();
  Frames(2);
  EXPECT_EQ(UserPrefs::totalCoins, 999);
  EXPECT_EQ(UserPrefs::projectileAttack, 0);
  EXPECT_EQ(ShownSubMenus(), (Strings{"AttackBuyMenu"}));
  EXPECT_EQ(GameManager::Instance()->popUpTxt, BuyAttack::kNotEnoughCoins);
  engine::EventSystem::FindClickableButton("btn_AttackBuyClose")->Press();
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(ShownSubMenus().empty());
}

TEST_F(AttackShop, AVideoAlwaysGivesTwoChargesOfTheAttackOnOffer) {
  Play();
  const int coins = UserPrefs::totalCoins;
  OpenFor("ProjectileAttackButtonAdd");
  ASSERT_EQ(Shop()->attackQuantity, 5);
  engine::EventSystem::FindClickableButton("btn_BuyWithVideo")->Press();
  Frames(2);
  ASSERT_TRUE(Ads().presentation().showing);
  Ads().FinishShownAd();
  Frames(3);
  EXPECT_EQ(UserPrefs::projectileAttack, 2);
  EXPECT_EQ(UserPrefs::fireballAttack, 0);
  EXPECT_EQ(UserPrefs::totalCoins, coins);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The "not enough coins" note stands nearly still behind the slowed shop; the video bought next
// must not be reported with it.
TEST_F(AttackShop, AVideoAfterTooFewCoinsReportsThePurchase) {
  Play();
  UserPrefs::totalCoins = 999;
  OpenFor("FireAttackButtonAdd");
  engine::EventSystem::FindClickableButton("btn_BuyWithCoins")->Press();
  Frames(2);
  ASSERT_EQ(Print("menus")["notification"], BuyAttack::kNotEnoughCoins);
  engine::EventSystem::FindClickableButton("btn_BuyWithVideo")->Press();
  Frames(2);
  ASSERT_TRUE(Ads().presentation().showing);
  Ads().FinishShownAd();
  Frames(3);
  EXPECT_EQ(UserPrefs::fireballAttack, 2);
  EXPECT_EQ(Print("menus")["notification"], BuyAttack::kBought);
  Run(1.1f);
  EXPECT_TRUE(Specials().empty()) << "the note closes on its own a second later";
}

TEST_F(AttackShop, WithNoVideoNoMoreAdsReplacesTheShopAndItsOkGivesNormalTimeBack) {
  Play("none");
  OpenFor("FireAttackButtonAdd");
  engine::EventSystem::FindClickableButton("btn_BuyWithVideo")->Press();
  Frames(2);
  ASSERT_EQ(ShownSubMenus(), (Strings{"NoMoreAds"}));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0000001f);
  engine::EventSystem::FindClickableButton("btn_NoMoreAdsClose")->Press();
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(UserPrefs::fireballAttack, 0);
}

TEST_F(AttackShop, AnAttackVideoRewardWithoutAShopGrantsNothing) {
  UseScripted();
  Boot();  // the menu scene: there is no attack shop
  Variables::rewardType = RewardType::BUY_ATTACK;
  RewardedAdsController::Instance->Reward();
  EXPECT_EQ(UserPrefs::fireballAttack + UserPrefs::projectileAttack, 0);
}

}  // namespace
}  // namespace game::testing
