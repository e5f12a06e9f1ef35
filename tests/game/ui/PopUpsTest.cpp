// The small pop-ups over a level: the coin offers of the in-game pop-up buttons, the
// notification, the out-of-coins pop-up and the attack buttons' charge display.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "game/ui/NotifyButton.h"
#include "game/ui/OnClickHandlerScript.h"
#include "tests/game/ui/LevelWorld.h"

namespace game {
namespace {

using testing::LevelWorld;
using Strings = std::vector<std::string>;

// Most tests here start a level, press a button by name and read the outcome from the scene name,
// UserPrefs and the menus shown. The button objects are made on the spot, since the pop-up logic
// depends on the object's name and not on where it sits in the scene.
class PopUps : public LevelWorld {
 protected:
  // A pop-up button as the scene holds it: the handler and, made by it, the listener.
  void Press(const std::string& buttonName) {
    // The name has to be right at creation, because it decides what the press does.
    engine::GameObject* button = engine::GameObject::Create(buttonName);
    button->AddComponent<OnClickHandlerScript>()->OnClick(button);
    // Leaves enough frames for a scene change or a sub menu to take effect before the test looks.
    Run(0.2f);
  }
  // Compares the whole list, so a second sub menu open beside it also makes this false.
  bool OutOfCoinsShown() const { return ShownSubMenus() == Strings{"OutOfCoins"}; }
  std::string NotificationText() const {
    // The lookups are dereferenced unchecked, so call this only while the notification is shown.
    return engine::GameObject::Find("NotificationPopUp")->transform().Find("Panel/txt_Notification")->gameObject()
        .GetComponent<engine::Text>()->text;
  }
};

// The comparison is strict: 50 coins do not buy the 50-coin fuel, while 51 do and leave 1. A
// refusal keeps the coins, the scene and the HUD and shows the out-of-coins pop-up instead.
TEST_F(PopUps, FuelIsSoldOnlyWhenTheCoinsExceedThePrice) {
  struct Case {
    const char* button;
    int coins;
    bool bought;
    int left;
  };
  for (Case c : {Case{"btnFuel50", 50, false, 50}, Case{"btnFuel50", 51, true, 1}, Case{"btnFuel25", 25, false, 25},
                 Case{"btnFuel25", 26, true, 1}, Case{"btnFuel75", 75, false, 75}, Case{"btnFuel75", 500, true, 425}}) {
    SCOPED_TRACE(::testing::Message() << c.button << " " << c.coins);
    // Restarted for each case, because a purchase leaves for the Plugins scene and a refusal
    // leaves a sub menu open.
    StartLevel(GameMode::CAREER, 1, 4);
    // The fuel pop-up is recognised by its tag; the object's name plays no part in the lookup.
    engine::GameObject::Create("FuelPopUp")->setTag("LevelOutOfFuel");
    UserPrefs::totalCoins = c.coins;
    Press(c.button);
    EXPECT_EQ(UserPrefs::totalCoins, c.left);
    if (c.bought) {
      // The saved value is checked next to the live one, so a purchase that changes the coins only
      // in memory fails.
      EXPECT_EQ(SavedInt("totalCoins"), c.left);
      EXPECT_EQ(Scene(), "Plugins");
    } else {
      EXPECT_TRUE(OutOfCoinsShown());
      EXPECT_EQ(Scene(), "GamePlayScene");
      EXPECT_NE(engine::GameObject::FindWithTag("Hud"), nullptr);
    }
  }
}

TEST_F(PopUps, BuyingFuelRemovesTheFuelPopUpAndTheHudBeforeLeaving) {
  StartLevel(GameMode::CAREER, 1, 4);
  engine::GameObject::Create("FuelPopUp")->setTag("LevelOutOfFuel");
  UserPrefs::totalCoins = 100;
  engine::GameObject* button = engine::GameObject::Create("btnFuel25");
  // Calls the handler directly and runs a single frame. Press would run 0.2 seconds, by which time
  // the scene has changed and the objects would be gone in any case, proving nothing about the
  // order.
  button->AddComponent<OnClickHandlerScript>()->OnClick(button);
  engine::Engine::Get().Frame(kDt);
  EXPECT_EQ(engine::GameObject::FindWithTag("LevelOutOfFuel"), nullptr);
  EXPECT_EQ(engine::GameObject::FindWithTag("Hud"), nullptr);
}

// Unlike fuel, the price here is inclusive: exactly 500 coins pay and leave 0, while 499 are
// refused. Paying raises the first episode's unlocked count from 5 to 6 and moves currentLevel
// from 4 to 5.
TEST_F(PopUps, SkippingALevelCostsFiveHundredCoinsAndOpensTheNextLevel) {
  struct Case {
    int coins;
    bool paid;
  };
  for (Case c : {Case{500, true}, Case{1200, true}, Case{499, false}}) {
    SCOPED_TRACE(c.coins);
    // Set again for each case, since a paid skip raises the first entry to 6 and would shift the
    // next case's expectation.
    UserPrefs::unlockLevelsArrays = {5, 1, 1};
    StartLevel(GameMode::CAREER, 1, 4);
    UserPrefs::totalCoins = c.coins;
    Press("btnLevelSkipSkip");
    if (c.paid) {
      EXPECT_EQ(UserPrefs::totalCoins, c.coins - 500);
      EXPECT_EQ(SavedInt("totalCoins"), c.coins - 500);
      EXPECT_EQ(UserPrefs::unlockLevelsArrays[0], 6);
      EXPECT_EQ(UserPrefs::currentLevel, 5);
      EXPECT_EQ(Scene(), "Plugins");
    } else {
      EXPECT_EQ(UserPrefs::totalCoins, c.coins);
      EXPECT_EQ(UserPrefs::unlockLevelsArrays[0], 5);
      EXPECT_EQ(UserPrefs::currentLevel, 4);
      EXPECT_TRUE(OutOfCoinsShown());
    }
  }
}

// Of these names only btnSkip and btnNext advance the level, from 4 to 5. The other buttons that
// lead to Plugins keep it at 4, and the last three stay in the level. None of them costs coins.
TEST_F(PopUps, TheButtonsNameChoosesWhatThePopUpDoes) {
  struct Case {
    const char* button;
    const char* scene;
    int levelAfter;
  };
  for (Case c : {Case{"btnHome", "Plugins", 4}, Case{"btnRestart", "Plugins", 4}, Case{"btnLevelEndOk", "Plugins", 4},
                 Case{"btnLevelUnlockEpisodeOk", "Plugins", 4}, Case{"btnSkip", "Plugins", 5},
                 Case{"btnNext", "Plugins", 5}, Case{"btnSkipOk", "GamePlayScene", 4},
                 Case{"btnStore", "GamePlayScene", 4}, Case{"btnRateUs", "GamePlayScene", 4}}) {
    SCOPED_TRACE(c.button);
    StartLevel(GameMode::CAREER, 1, 4);
    // Taken after StartLevel, so only a change caused by the press is measured.
    const int coins = UserPrefs::totalCoins;
    Press(c.button);
    EXPECT_EQ(Scene(), c.scene);
    EXPECT_EQ(UserPrefs::currentLevel, c.levelAfter);
    EXPECT_EQ(UserPrefs::totalCoins, coins) << "free";
  }
}

// Both cancel buttons close whatever sub menu is open: the one shown here is OutOfCoins, which is
// neither button's own pop-up.
TEST_F(PopUps, TheCancelButtonsCloseTheSubMenus) {
  for (const char* button : {"btnLevelSkipCancel", "btnLevelEndCancel"}) {
    StartLevel(GameMode::CAREER, 1, 4);
    ui().SubMenu("OutOfCoins");
    Press(button);
    EXPECT_TRUE(ShownSubMenus().empty()) << button;
  }
}

// Levels run from 0 to 23, so currentLevel 24 means the episode is finished. Next then sets the
// second episode's unlock flag and stays in GamePlayScene, where in mid-episode it would leave for
// Plugins.
TEST_F(PopUps, NextOnTheLastLevelOpensTheNextEpisodeWithoutLeaving) {
  StartLevel(GameMode::CAREER, 1, 23);
  UserPrefs::episodeUnlockArray = {true, false, false};
  UserPrefs::currentLevel = 24;  // where a next step from level 23 leaves it
  Press("btnNext");
  EXPECT_TRUE(UserPrefs::episodeUnlockArray[1]);
  EXPECT_EQ(Scene(), "GamePlayScene");
}

// The two objects carry different names on purpose. Level 4 becomes 5 only if the handler passes
// the click to the assigned listener and that listener goes by btnNext, its own object's name,
// instead of SomeButton.
TEST_F(PopUps, AHandlerUsesTheListenerTheSceneAssigns) {
  StartLevel(GameMode::CAREER, 1, 4);
  engine::GameObject* listenerObject = engine::GameObject::Create("btnNext");
  auto* listener = listenerObject->AddComponent<SubMenusListener>();
  engine::GameObject* button = engine::GameObject::Create("SomeButton");
  auto* handler = button->AddComponent<OnClickHandlerScript>();
  handler->sml = listener;
  handler->OnClick(button);
  Run(0.2f);
  EXPECT_EQ(UserPrefs::currentLevel, 5) << "the listener's own object name counts";
}

TEST_F(PopUps, TheNotificationShowsTheMessageAndClosesItselfAfterASecondOfGameTime) {
  StartLevel(GameMode::CAREER, 1, 4);
  // The text has to be set before the menu opens, because the pop-up takes its message when it is
  // shown.
  GameManager::Instance()->popUpTxt = "Congratulations! You successfully Got 500 Coins";
  ui().SpecialMenus("Shop");
  ui().SpecialMenus("NotificationPopUp");
  Run(2 * kDt);
  EXPECT_EQ(NotificationText(), "Congratulations! You successfully Got 500 Coins");
  EXPECT_EQ(ShownSpecialMenus(), (Strings{"Shop", "NotificationPopUp"}));
  // Together with the frames already run this stays just under one second, so both menus are still
  // up. The next 0.15 takes the total past one second and the timer closes them.
  RunGameTime(0.9f);
  EXPECT_EQ(ShownSpecialMenus().size(), 2u);
  RunGameTime(0.15f);
  EXPECT_TRUE(ShownSpecialMenus().empty()) << "the store closes with the notification";
}

TEST_F(PopUps, UnderTheAttackShopsSlowTimeTheNotificationWaitsForItsButton) {
  StartLevel(GameMode::CAREER, 1, 4);
  // At this scale the ten real seconds below amount to a millionth of a second of game time, so
  // the timer cannot run out and only the button closes the pop-up.
  engine::Time::setTimeScale(0.0000001f);
  GameManager::Instance()->popUpTxt = "Sorry, You Don't Have Enough Coins To Buy It";
  ui().SpecialMenus("NotificationPopUp");
  Run(10);
  EXPECT_EQ(ShownSpecialMenus(), Strings{"NotificationPopUp"});
  ASSERT_TRUE(Click("btn_NotificationOk"));
  EXPECT_TRUE(ShownSpecialMenus().empty());
}

TEST_F(PopUps, AfterTheShopClosesAPendingNotificationGoesWithinASecond) {
  StartLevel(GameMode::CAREER, 1, 4);
  engine::Time::setTimeScale(0.0000001f);
  ui().SpecialMenus("NotificationPopUp");
  // Five real seconds pass but almost no game time, so nearly the whole second is still to run
  // when the scale returns to 1. The 1.05 seconds below cover it.
  Run(5);
  engine::Time::setTimeScale(1);
  RunGameTime(1.05f);
  EXPECT_TRUE(ShownSpecialMenus().empty());
}

// The second showing is checked 0.75 seconds after it opens, which is 1.25 seconds after the first
// one did. A timer left over from the first showing would have closed it by then.
TEST_F(PopUps, EachShowingTakesTheNewMessageAndRestartsTheTimer) {
  StartLevel(GameMode::CAREER, 1, 4);
  GameManager::Instance()->popUpTxt = "first";
  ui().SpecialMenus("NotificationPopUp");
  RunGameTime(0.5f);
  GameManager::Instance()->popUpTxt = "second";
  EXPECT_EQ(NotificationText(), "first") << "no queue: the shown pop-up keeps its text";
  ui().CloseSpecialMenu();
  ui().SpecialMenus("NotificationPopUp");
  RunGameTime(0.75f);
  EXPECT_EQ(NotificationText(), "second");
  EXPECT_EQ(ShownSpecialMenus(), Strings{"NotificationPopUp"}) << "the earlier timer ended with the first showing";
}

TEST_F(PopUps, CancellingOutOfCoinsDestroysItSoTheNextRequestLoadsAFreshOne) {
  StartLevel(GameMode::CAREER, 1, 4);
  ui().SubMenu("OutOfCoins");
  Run(kDt);
  // Keeps the id rather than the pointer, because the object is destroyed by the cancel and must
  // not be touched afterwards. A different id later shows that a new object was loaded and the old
  // one was not shown again.
  const int64_t first = engine::GameObject::FindWithTag("LevelOutOfCoins")->GetInstanceID();
  ASSERT_TRUE(Click("btn_OutOfCoinsCancel"));
  EXPECT_EQ(engine::GameObject::FindWithTag("LevelOutOfCoins"), nullptr);
  EXPECT_TRUE(ShownSubMenus().empty());
  // Exactly one click sound: a button wired up twice would count 2.
  EXPECT_EQ(sounds().Count("BUTTONCLICKSOUND"), 1);
  ui().SubMenu("OutOfCoins");
  Run(kDt);
  ASSERT_NE(engine::GameObject::FindWithTag("LevelOutOfCoins"), nullptr);
  EXPECT_NE(engine::GameObject::FindWithTag("LevelOutOfCoins")->GetInstanceID(), first);
}

// Each attack type reads its own charge count: with 3 fireballs and 7 projectiles the projectile
// button shows 7. With no charges the add image replaces the counter, and selectAttack shows the
// add image whatever the counts are.
TEST_F(PopUps, AnAttackButtonShowsItsChargesOrTheAddImage) {
  struct Case {
    NotifyButton::AttackType type;
    int fireballs, projectiles;
    bool counterShown;
    const char* counter;
  };
  using T = NotifyButton::AttackType;
  for (Case c : {Case{T::fireballAttack, 3, 0, true, "3"}, Case{T::fireballAttack, 0, 7, false, ""},
                 Case{T::projectileAttack, 3, 7, true, "7"}, Case{T::projectileAttack, 3, 0, false, ""},
                 Case{T::selectAttack, 3, 7, false, ""}}) {
    UserPrefs::fireballAttack = c.fireballs;
    UserPrefs::projectileAttack = c.projectiles;
    engine::GameObject* button = engine::GameObject::Create("AttackButton");
    auto* notify = button->AddComponent<NotifyButton>();
    notify->_currentAttackType = c.type;
    engine::GameObject* counter = engine::GameObject::Create("Count");
    // The counter is a child object of its own, because it is hidden by deactivating its object.
    // The add image sits on the button itself and is toggled through enabled, which leaves the
    // button active.
    counter->transform().SetParent(&button->transform(), false);
    notify->NotifyText = counter->AddComponent<engine::Text>();
    notify->AddButton = button->AddComponent<engine::Image>();
    Run(kDt);  // refreshes when it starts
    EXPECT_EQ(counter->activeSelf(), c.counterShown) << ToString(c.type);
    EXPECT_EQ(notify->AddButton->enabled(), !c.counterShown);
    if (c.counterShown) {
      EXPECT_EQ(notify->NotifyText->text, c.counter);
    }
  }
}

// After the first frame no more frames run: the count changes and SetFireBallNotification has to
// update the display at once. Going 1, 0, 5 covers both directions, including the counter object
// coming back after it was hidden.
TEST_F(PopUps, AnAttackButtonFollowsTheChargesWhenRefreshed) {
  UserPrefs::fireballAttack = 1;
  engine::GameObject* button = engine::GameObject::Create("AttackButton");
  auto* notify = button->AddComponent<NotifyButton>();
  engine::GameObject* counter = engine::GameObject::Create("Count");
  counter->transform().SetParent(&button->transform(), false);
  notify->NotifyText = counter->AddComponent<engine::Text>();
  notify->AddButton = button->AddComponent<engine::Image>();
  Run(kDt);
  EXPECT_FALSE(notify->AddButton->enabled());
  UserPrefs::fireballAttack = 0;
  notify->SetFireBallNotification();
  EXPECT_TRUE(notify->AddButton->enabled());
  UserPrefs::fireballAttack = 5;
  notify->SetFireBallNotification();
  EXPECT_FALSE(notify->AddButton->enabled());
  EXPECT_EQ(notify->NotifyText->text, "5");
  EXPECT_TRUE(counter->activeSelf());
}

}  // namespace
}  // namespace game
