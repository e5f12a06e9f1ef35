// The gameplay hub's own rules: the mission count per mode, hunger and death, stamina's drain
// and refill, the grow power, the HUD buttons and what the hub sets up when it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/desktop_input.h"
#include "game/hunting/PreyGrabLinks.h"
#include "game/player/FeedPlayerController.h"
#include "game/player/PlayerCollisionController.h"
#include "tests/game/hunting/HuntWorld.h"

namespace game::testing {
namespace {

using LT = Constants::LevelType;

// Drives the gameplay hub through levels built by HuntWorld. Tests set health, stamina or the
// mission count directly, then either call a hub method at once or step frames of 1/64 s so that
// the hub's own checks act. Profile values have to be set between SetUp, which resets them, and
// StartLevel, which saves them for the game manager to load. Tests that walk a table call SetUp
// again for each case, since the framework runs it just once per test. HubBoard takes the
// scoreboard's place on the manager object and notes who was given a point.
class HubBoard : public engine::Component, public KillScoreboard {
 public:
  void AddScoreTo(engine::GameObject& eater) override { scored.push_back(eater.name()); }
  std::vector<Standing> Standings() const override { return {{"Player", 2}, {"Rival 1", 3}}; }
  int RequiredScore() const override { return 5; }
  std::vector<std::string> scored;
};

class HubRules : public HuntWorld {
 protected:
  // The level-end controller's own flag, so it reads true for a win and a loss alike.
  bool LevelEnded() const { return gameOver().toggle; }
  // The first frame's game time at which `done` holds, advancing frame by frame.
  template <class F>
  float TimeWhen(F done, float limit) {
    // The result is elapsed time, not a clock reading, so two calls in a row can be added up. A
    // condition that already holds gives 0, and one that never holds gives about `limit`, which
    // the callers' ranges then reject.
    const float start = engine::Time::time();
    while (!done() && engine::Time::time() - start < limit) Frame();
    return engine::Time::time() - start;
  }
};

// The count is written straight into the shared variable and the hub is asked once, with no frame
// in between, so nothing but SetPreyCount can cause the result.
TEST_F(HubRules, TheMissionCountEndsOrContinuesTheLevelByModeAndTutorialState) {
  struct Case {
    const char* what;
    GameMode mode;
    bool finished;
    int tutorialLevel, level, count;
    bool completes;
    int countAfter;
    const char* label;
  };
  // Zero or less completes a career or massacre level, and a negative count is pulled back to 0:
  // -2 ends as 0. The kill race leaves -3 as it is and does not end, while its label shows 3
  // without the sign.
  const Case cases[] = {
      {"career: targets left", GameMode::CAREER, true, 2, 5, 2, false, 2, "Remaining Target : 2"},
      {"career: the last one", GameMode::CAREER, true, 2, 5, 0, true, 0, "Remaining Target : 0"},
      {"career: below zero", GameMode::CAREER, true, 2, 5, -2, true, 0, "Remaining Target : 0"},
      {"massacre: below zero", GameMode::MASSACRE, true, 2, 5, -1, true, 0, "Remaining Target : 0"},
      {"massacre: targets left", GameMode::MASSACRE, true, 2, 5, 1, false, 1, "Remaining Target : 1"},
      {"kill race: never here", GameMode::MaxKill, true, 2, 5, -3, false, -3, "Remaining Target : 3"},
      {"tutorial level 1, first pass, done", GameMode::CAREER, false, 0, 1, 0, true, 0, "Remaining Target : 0"},
      {"tutorial level 1, first pass, one left", GameMode::CAREER, false, 0, 1, 1, false, 1, "Remaining Target : 1"},
      {"tutorial level 0, first pass, below zero", GameMode::CAREER, false, -1, 0, -1, true, 0, "Remaining Target : 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    UserPrefs::isTutorialFinished = c.finished;
    UserPrefs::tutorialLevel = c.tutorialLevel;
    UserPrefs::currentLevel = c.level;
    StartLevel(c.mode, LT::HUMAN_KILLING, 5);
    int results = 0;
    // The listener refers to this round's local counter. SetUp clears the event's list, so the
    // next round does not call a listener whose counter is gone.
    EventHandler::OnLevelResult.Add([&] { ++results; });
    Variables::currentMissionCount = c.count;
    hub->SetPreyCount();
    EXPECT_EQ(LevelEnded(), c.completes);
    EXPECT_EQ(Variables::currentMissionCount, c.countAfter);
    EXPECT_EQ(PreyLabel(), c.label);
    // Only a completed massacre raises the result event here; a completed career level ends
    // without it.
    EXPECT_EQ(results, c.mode == GameMode::MASSACRE && c.completes ? 1 : 0);
    if (c.completes) {
      EXPECT_FLOAT_EQ(engine::Time::timeScale(), GameOverManager::kEndOfPlayTimeScale);
    }
  }
}

TEST_F(HubRules, FinishingATutorialLevelRecordsItAndLevelTwoOrBeyondFinishesTheTutorial) {
  for (int level : {0, 1, 2, 3}) {
    SCOPED_TRACE(level);
    SetUp();
    UserPrefs::isTutorialFinished = false;
    // Levels 0, 1, 2 and 3 start from -1, 0, 1 and 1, so each is a first pass and level 3 lies two
    // steps ahead of the record.
    UserPrefs::tutorialLevel = std::min(level - 1, 1);  // level 3 first: level 2 was lost and skipped
    UserPrefs::currentLevel = level;
    StartLevel(GameMode::CAREER, level == 0 ? LT::HUMAN_KILLING : LT::Other_Target, 2);
    Variables::currentMissionCount = 0;
    hub->SetPreyCount();
    EXPECT_EQ(UserPrefs::tutorialLevel, level);
    EXPECT_EQ(UserPrefs::isTutorialFinished, level >= 2);
    // StartLevel has already saved the profile with the flag off, so finding True in the file
    // proves that finishing the level saved it again.
    EXPECT_EQ(data.Read("PlayerPrefs.txt").find("isTutorialFinished : True") != std::string::npos, level >= 2);
    EXPECT_TRUE(LevelEnded());
  }
}

TEST_F(HubRules, AFirstPassWithOneTargetLeftShowsTheNextStepExceptOnLevelZero) {
  for (int level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    SetUp();
    UserPrefs::isTutorialFinished = false;
    UserPrefs::tutorialLevel = level - 1;
    UserPrefs::currentLevel = level;
    StartLevel(GameMode::CAREER, LT::Other_Target, 2);
    // Capturing starts after the level is up, so lines logged during the start cannot satisfy the
    // check.
    engine::Log::StartCapture();
    Variables::currentMissionCount = 1;
    hub->SetPreyCount();
    EXPECT_EQ(engine::Log::Contains("Showing Tutorial"), level != 0);
  }
}

TEST_F(HubRules, ACareerCrocodileStarvesAfterOneHundredSecondsWithoutFood) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 5);
  hub->setHealth(1.0f);
  auto* overlay = hub->feedplayer->GetComponent<FeedPlayerController>();
  // Health falls by 0.01 a second: from 1.0 it takes 70 s to reach 0.3 and 100 s to reach 0. The
  // limits of 120 s and 60 s leave room beyond both.
  const float untilWarning = TimeWhen([&] { return overlay->startFade; }, 120);
  EXPECT_NEAR(untilWarning, 70.0f, 0.1f) << "the warning starts below 0.3";
  EXPECT_GE(sounds->Count("playHealthSound"), 1);
  // The second wait counts from the warning, so the first is added to get the time since the level
  // began.
  const float untilLost = untilWarning + TimeWhen([&] { return LevelEnded(); }, 60);
  EXPECT_NEAR(untilLost, 100.0f, 1.0f);
  EXPECT_FALSE(hub->enabled()) << "the hub stops";
  EXPECT_FALSE(overlay->startFade);
}

TEST_F(HubRules, EatingKeepsTheWarningOffAndHealthNeverLeavesItsBar) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 5);
  // Starts under the warning level of 0.3. One meal adds 0.3, giving 0.5 and ending the warning;
  // three more would make 1.4 and stop at 1. The drain over the few frames stays far below the
  // tolerance.
  hub->setHealth(0.2f);
  Frame(2);
  EXPECT_TRUE(hub->feedplayer->GetComponent<FeedPlayerController>()->startFade);
  hub->updateHealthBar();
  Frame(2);
  EXPECT_NEAR(hub->health(), 0.5f, 0.01f);
  EXPECT_FALSE(hub->feedplayer->GetComponent<FeedPlayerController>()->startFade);
  EXPECT_EQ(sounds->calls.back(), "stopHealthSound");
  for (int i = 0; i < 3; ++i) hub->updateHealthBar();
  EXPECT_FLOAT_EQ(hub->health(), 1.0f);
  // One decrease takes at least the 0.05 that is left, and the bar stops at 0 instead of going
  // negative.
  hub->setHealth(0.05f);
  hub->DecreasePlayerHealthBar();
  EXPECT_FLOAT_EQ(hub->health(), 0.0f);
}

TEST_F(HubRules, HealthDrainsOnlyInTheCareerAndOnlyWhileALevelIsPlayed) {
  struct Case {
    GameMode mode;
    bool playing;
    bool drains;
  };
  for (Case c : {Case{GameMode::CAREER, true, true}, Case{GameMode::CAREER, false, false},
                 Case{GameMode::MASSACRE, true, false}, Case{GameMode::MaxKill, true, false}}) {
    SCOPED_TRACE(std::string(ToString(c.mode)) + (c.playing ? " playing" : " not playing"));
    SetUp();
    StartLevel(c.mode, LT::HUMAN_KILLING, 5);
    // StartLevel leaves this flag on, so the case that is not playing has to switch it off
    // afterwards.
    gm->isGameplay = c.playing;
    hub->setHealth(0.8f);
    Run(10.0f);
    // Ten seconds at 0.01 a second take 0.1, hence 0.7 where the drain runs.
    EXPECT_NEAR(hub->health(), c.drains ? 0.7f : 0.8f, 0.002f);
  }
}

TEST_F(HubRules, AWonLevelsResultScreenNeitherStarvesNorSoundsTheAlarmNorKills) {
  for (GameMode mode : {GameMode::CAREER, GameMode::MASSACRE}) {
    SCOPED_TRACE(ToString(mode));
    SetUp();
    StartLevel(mode, LT::HUMAN_KILLING, 1);
    // Just above the warning level: about one second of drain would set off the alarm, so even a
    // short leak of the drain into the result screen shows up.
    hub->setHealth(0.31f);
    Variables::currentMissionCount = 0;
    hub->SetPreyCount();
    ASSERT_TRUE(LevelEnded());
    // Drops the sounds made up to the win, so the count below covers the result screen alone.
    sounds->calls.clear();
    Run(30.0f);
    EXPECT_EQ(sounds->Count("playHealthSound"), 0);
    EXPECT_NEAR(hub->health(), 0.31f, 0.001f);
    hub->setHealth(0.0f);  // a late shot
    Run(1.0f);
    EXPECT_TRUE(hub->isPlayerAllive);
    EXPECT_TRUE(hub->enabled());
  }
}

TEST_F(HubRules, DeathInTheMassacreRaisesBothEventsThenFailsTheLevel) {
  StartLevel(GameMode::MASSACRE, LT::HUMAN_KILLING, 5);
  std::vector<std::string> order;
  // Each entry also notes whether the level had ended when the event fired. The 0 in "died:0" and
  // "result:0" shows that listeners run before the level is failed.
  EventHandler::playerCrocodileDied.Add([&] { order.push_back("died:" + std::to_string(LevelEnded())); });
  EventHandler::OnLevelResult.Add([&] { order.push_back("result:" + std::to_string(LevelEnded())); });
  Run(1.0f);
  EXPECT_TRUE(order.empty());
  hub->setHealth(0.0f);
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"died:0", "result:0"}));
  EXPECT_TRUE(LevelEnded());
  EXPECT_FALSE(hub->isPlayerAllive);
  EXPECT_FALSE(hub->enabled());
  // Health is still 0 during this second, so a hub that kept checking would raise the events
  // again.
  Run(1.0f);
  EXPECT_EQ(order.size(), 2u) << "once";
  EXPECT_TRUE(croc->GetComponentInChildren<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Death"))
      << "the level end's \"Death\" plays the crocodile's death";
}

TEST_F(HubRules, InTheKillRaceAnEmptyBarNeitherDrainsNorKills) {
  StartLevel(GameMode::MaxKill, LT::HUMAN_KILLING, 5);
  // The same empty bar that fails a massacre within one frame is left standing here for two
  // seconds.
  hub->setHealth(0.0f);
  Run(2.0f);
  EXPECT_FALSE(LevelEnded());
  EXPECT_TRUE(hub->isPlayerAllive);
}

TEST_F(HubRules, TheMassacreNoticesThePlayersFirstMoveAndHidesTheRunBar) {
  StartLevel(GameMode::MASSACRE, LT::HUMAN_KILLING, 5);
  EXPECT_FALSE(Shown("RunPanel"));
  EXPECT_FALSE(Shown("RunBar"));
  Run(0.5f);
  EXPECT_FALSE(hub->toggle);
  // Half a push on one axis is enough to count as the first move.
  joystick->SetInput(0, 0.5f);
  Frame();
  EXPECT_TRUE(hub->toggle);
}

TEST_F(HubRules, StaminaDrainsAndRefillsAlongExponentialCurves) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 5);
  // Called by hand instead of waiting for it; the tests here that press the run, size or bite
  // button do this first.
  hub->DisbaleAfter2Sec();
  ASSERT_TRUE(Press("RunButton"));
  EXPECT_TRUE(hub->isRun);
  Run(2.0f);
  EXPECT_FLOAT_EQ(hub->stamina(), 1.0f) << "no drain while the stick rests";
  joystick->SetInput(0, 1);
  Run(5.0f);
  // Stamina shrinks by a factor of e to the -0.1 per second, so five seconds leave about 0.61 of a
  // full bar.
  EXPECT_NEAR(hub->stamina(), std::exp(-0.5f), 0.01f);
  ASSERT_TRUE(Press("RunButton"));
  EXPECT_FALSE(hub->isRun);
  hub->setStamina(0.5f);
  Run(2.0f);
  // The refill grows by e to the 0.2 per second: 0.5 becomes about 0.75 after two seconds. The
  // stick is still pushed, so walking does not hold the refill back. Five more seconds would give
  // about 2.0 without the stop at full.
  EXPECT_NEAR(hub->stamina(), 0.5f * std::exp(0.4f), 0.01f);
  Run(5.0f);
  EXPECT_FLOAT_EQ(hub->stamina(), 1.0f) << "the refill stops at full";
}

TEST_F(HubRules, RunModeEndsByItselfAtThreePercentStaminaAndWhenPaused) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 5);
  auto* contacts = croc->GetComponent<PlayerCollisionController>();
  hub->OnRunBtnClick();
  EXPECT_TRUE(contacts->isRun);
  // The limit itself already ends the run; stamina need not fall below it.
  hub->setStamina(0.03f);
  Frame();
  EXPECT_FALSE(hub->isRun);
  EXPECT_FALSE(contacts->isRun);
  hub->OnRunBtnClick();
  EXPECT_TRUE(hub->isRun) << "pressing again starts it";
  Frame();
  EXPECT_FALSE(hub->isRun) << "only until the next frame's check";

  // Well above the three percent limit, so the pause alone can end this run.
  hub->setStamina(0.5f);
  hub->OnRunBtnClick();
  hub->IsBoost(true);
  Variables::isPaused = true;
  Frame();
  EXPECT_FALSE(hub->isRun);
  EXPECT_FALSE(hub->isBoost);
  // A second of refill would lift 0.5 to about 0.61, far outside the comparison's tolerance.
  Run(1.0f);
  EXPECT_FLOAT_EQ(hub->stamina(), 0.5f) << "no refill while paused";
}

TEST_F(HubRules, StaminaWaitsWhileTheMouthIsEating) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 5);
  hub->setStamina(0.5f);
  // Set by hand in place of a real grab, so no prey or eat timeline is involved.
  mouth->isCollided = true;
  Run(1.0f);
  EXPECT_FLOAT_EQ(hub->stamina(), 0.5f);
  mouth->isCollided = false;
  Run(1.0f);
  EXPECT_GT(hub->stamina(), 0.55f);
}

TEST_F(HubRules, TheGrowPowerLastsTenSecondsAndThenEasesBack) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 5);
  hub->DisbaleAfter2Sec();
  ASSERT_TRUE(Press("SizeButton"));
  Run(5.0f);
  EXPECT_NEAR(croc->transform().localScale().x, 1.3f, 0.01f);
  // 9.8 s after the press, just short of the ten; the next check comes at 14.8 s, when the easing
  // has to be over.
  Run(4.8f);
  EXPECT_NEAR(croc->transform().localScale().x, 1.3f, 0.01f);
  Run(5.0f);
  EXPECT_NEAR(croc->transform().localScale().x, 1.0f, 0.01f);
}

TEST_F(HubRules, AnAttackKillHealsByAThirdOrToFullAndScoresInTheKillRace) {
  struct Case {
    float before, after;
  };
  // The heal is 0.3, so 0.2 gives 0.5 and 0.6 gives 0.9, while 0.7 lands exactly on the full bar.
  for (Case c : {Case{0.6f, 0.9f}, Case{0.7f, 1.0f}, Case{0.2f, 0.5f}}) {
    SetUp();
    HubBoard* board = nullptr;
    // The hook runs inside StartLevel, before the HUD is created, so the hub finds the board when
    // it starts. `board` is filled in at that moment and is null until then.
    onManager = [&](engine::GameObject& m) { board = m.AddComponent<HubBoard>(); };
    StartLevel(GameMode::MaxKill, LT::HUMAN_KILLING, 5);
    hub->setHealth(c.before);
    hub->SetLevelProgress();
    EXPECT_NEAR(hub->health(), c.after, 1e-5f) << c.before;
    EXPECT_EQ(Variables::currentMissionCount, 4);
    EXPECT_EQ(board->scored, std::vector<std::string>{"Player"});
  }
}

TEST_F(HubRules, ThePauseAndStoreButtonsOpenTheirMenusAndTheStoreNearlyStopsTime) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 5);
  ASSERT_TRUE(Press("PauseButton"));
  EXPECT_EQ(sounds->calls.back(), "BUTTONCLICKSOUND");
  EXPECT_EQ(ads->interstitials, 1);
  ASSERT_TRUE(Press("StoreButton"));
  // Close to zero but not zero. The store is opened here with the pause menu already up.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.000001f);
}

TEST_F(HubRules, TheNotificationShowsItsTextAndHidesAgain) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 5);
  hub->EnableNotification("No Enemy in Range");
  EXPECT_TRUE(Shown("NotificationPanel"));
  EXPECT_EQ(hub->notificationText->text, "No Enemy in Range");
  // The wait is derived from the hub's own constant, so changing the display time does not break
  // the test.
  Run(EventHandler::kNotificationSeconds + 0.1f);
  EXPECT_FALSE(Shown("NotificationPanel"));
}

TEST_F(HubRules, StartingTheHubSetsUpTheHudAndTheLevelMusic) {
  UserPrefs::totalCoins = 730;
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 6);
  EXPECT_EQ(hub->coinsText->text, "730");
  EXPECT_EQ(PreyLabel(), "Remaining Target : 6");
  EXPECT_EQ(sounds->Count("setGameLevelSounds GAMEPLAYSOUND"), 1);
  ASSERT_TRUE(hub->feedplayer);
  EXPECT_EQ(hub->feedplayer->transform().parent(), &hud->transform());
  EXPECT_EQ(hub->player.get(), croc);
  EXPECT_EQ(hub->_npcDetectionManager.get(), mouth);
  UserPrefs::totalCoins = 800;
  GameManager::OnUpdateCurrency.Raise();
  EXPECT_EQ(hub->coinsText->text, "800");
  // Switching the HUD off disables the hub on it without destroying it, so its text can still be
  // read and has to keep the old 800.
  hud->SetActive(false);
  UserPrefs::totalCoins = 900;
  GameManager::OnUpdateCurrency.Raise();
  EXPECT_EQ(hub->coinsText->text, "800") << "listens only while enabled";
}

TEST_F(HubRules, TheHudHoldsEveryButtonTheDesktopKeysPress) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 5);
  hub->DisbaleAfter2Sec();
  // Ties the key bindings to the HUD by button name: renaming a button on one side only makes this
  // fail. Empty slots and the three names in the condition are left out.
  for (const engine::ButtonBinding& b : engine::ButtonBindings())
    for (std::string_view name : b.buttons)
      if (!name.empty() && name != "BackButton" && name != "btn_Resume" && name != "btn_CPClose") {
        EXPECT_TRUE(Shown(std::string(name).c_str())) << name;
      }
  ASSERT_TRUE(Press("BiteButton"));
  // No frame runs between the press and this check, so the attack flag has to be set by the press
  // itself.
  EXPECT_TRUE(player->isAttack);
}

}  // namespace
}  // namespace game::testing
