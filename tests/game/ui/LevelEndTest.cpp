// The level-end controller, the level timer and the level-complete screen.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/missions/MissionObjectiveController.h"
#include "game/ui/LevelCompleteListener.h"
#include "tests/game/ui/LevelWorld.h"

namespace game {
namespace {

using testing::LevelWorld;
using Strings = std::vector<std::string>;

// Adds to the shared level world a way to look into a shown screen by path and a way to play a
// level through to its win. Each test starts its level with StartLevel first; WinAfter only closes
// the briefing and plays on from there.
class LevelEnd : public LevelWorld {
 protected:
  // A part of a shown screen, shown or not ("Panel/Next"); nullptr when the screen is not shown.
  static engine::GameObject* Part(const char* screen, const char* path) {
    // Two lookups in a row, the screen by name and then the path below it. A miss in either gives
    // nullptr, so callers that use the result directly must have the screen up already.
    engine::GameObject* root = engine::GameObject::Find(screen);
    engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  // activeInHierarchy also counts a part under a hidden parent as hidden. A missing screen or part
  // reads as not shown rather than failing.
  static bool Shown(const char* screen, const char* path) {
    engine::GameObject* go = Part(screen, path);
    return go && go->activeInHierarchy();
  }
  // Counts the active stars and does not tell which of the three they are.
  static int StarsShown(const char* screen) {
    int n = 0;
    for (const char* star : {"Panel/Star1", "Panel/Star2", "Panel/Star3"}) n += Shown(screen, star) ? 1 : 0;
    return n;
  }
  // Briefing closed, `seconds` of play, then the win and the 2 s to the screen.
  void WinAfter(float seconds) {
    // The level clock stands at 0 until this event, so without it the seconds that follow would
    // not count towards the stars.
    MissionObjectiveController::OnTimeInitilize.Raise();
    RunGameTime(seconds);
    gameOver().LevelComplete();
    // The delay runs in game time, which goes at half speed after the end of play: 2 s here are 4
    // s of real time.
    RunGameTime(GameOverManager::kResultDelay);
  }
};

TEST_F(LevelEnd, PlayingTimeFromBriefingToResultScreenGivesTheStarsOfLevelZero) {
  struct Case {
    float playSeconds;  // the 2 s before the screen come on top
    int stars;
  };
  // The stars are judged on play plus the 2 s delay. For level 0, 18 + 2 = 20 still gives three,
  // 23 + 2 = 25 and 28 + 2 = 30 give two, and 29 + 2 = 31 drops to one.
  for (Case c : {Case{18, 3}, Case{23, 2}, Case{28, 2}, Case{29, 1}}) {
    SCOPED_TRACE(c.playSeconds);
    StartLevel(GameMode::CAREER, 1, 0);
    WinAfter(c.playSeconds);
    ASSERT_EQ(ShownMenus(), Strings{"LevelComplete"});
    // The clock keeps running between the win and the screen, which is where the extra 2 comes
    // from.
    EXPECT_FLOAT_EQ(timer().timeLevelComplete, c.playSeconds + 2);
    EXPECT_EQ(UserPrefs::LevelsStars[0][0], c.stars);
    // The saved key counts levels from 1 while the table counts from 0, so row 0 is stored as
    // LevelCareer1Stars.
    EXPECT_EQ(SavedInt("LevelCareer1Stars"), c.stars);
    EXPECT_EQ(StarsShown("LevelComplete"), c.stars);
  }
}

TEST_F(LevelEnd, StarLimitsAreInclusiveAndFollowTheLevelsOwnRow) {
  struct Case {
    int level;
    float seconds;
    int stars;
  };
  // A time equal to a limit still earns the better rating. Level 0 turns at 20 and 30, so 20.01
  // already costs a star; level 5 turns at 45 and 50, so 50.5 leaves one.
  for (Case c : {Case{0, 20, 3}, Case{0, 20.01f, 2}, Case{0, 25, 2}, Case{0, 30, 2}, Case{0, 31, 1},
                 Case{5, 45, 3}, Case{5, 50, 2}, Case{5, 50.5f, 1}, Case{23, 175, 3}, Case{23, 181, 1}})
    EXPECT_EQ(StarsLogic::StarsFor(c.level, c.seconds), c.stars) << c.level << " " << c.seconds;
}

TEST_F(LevelEnd, ANewRatingReplacesTheStoredOneEvenWhenItWasBetter) {
  UserPrefs::LevelsStars[0][0] = 3;
  StartLevel(GameMode::CAREER, 1, 0);
  // 40 s of play and the 2 s delay make 42, past level 0's limit of 30, so one star is written
  // over the stored three.
  WinAfter(40);
  EXPECT_EQ(UserPrefs::LevelsStars[0][0], 1);
}

TEST_F(LevelEnd, TheKillRaceSharesTheCareerColumnAndTheMassacreKeepsItsOwn) {
  // A stored rating of 1 makes the overwrite visible: 10 + 2 = 12 s is well inside level 5's limit
  // of 45 and earns three stars.
  UserPrefs::LevelsStars[5][0] = 1;
  StartLevel(GameMode::MaxKill, 3, 5);
  WinAfter(10);
  ASSERT_EQ(ShownMenus(), Strings{"LevelCompleteQuestMode"});
  EXPECT_EQ(UserPrefs::LevelsStars[5][0], 3) << "a kill-race win overwrites the career stars";
  EXPECT_EQ(UserPrefs::LevelsStars[5][1], 0);
}

TEST_F(LevelEnd, TheClockStandsUntilTheBriefingClosesAndWhileTimeIsStopped) {
  StartLevel(GameMode::CAREER, 1, 0);
  // Five seconds pass with the briefing still open, and none of them may reach the clock.
  RunGameTime(5);
  EXPECT_EQ(timer().timeLevelComplete, 0);
  MissionObjectiveController::OnTimeInitilize.Raise();
  RunGameTime(3);
  engine::Time::setTimeScale(0);
  // Real time is used here because no game time passes at scale 0. The clock must still read the 3
  // s played before the stop.
  Run(2);
  EXPECT_FLOAT_EQ(timer().timeLevelComplete, 3);
}

TEST_F(LevelEnd, TheEndOfPlayRunsAtHalfSpeedForTwoSecondsOfGameTimeThenTheScreenOfTheMode) {
  struct Case {
    GameMode mode;
    int episode;
    bool won;
    const char* screen;
  };
  // Each mode is both won and lost. Career and massacre share one pair of screens, while the kill
  // race has its own.
  for (Case c : {Case{GameMode::CAREER, 1, true, "LevelComplete"}, Case{GameMode::MASSACRE, 2, true, "LevelComplete"},
                 Case{GameMode::MaxKill, 3, true, "LevelCompleteQuestMode"}, Case{GameMode::CAREER, 1, false, "LevelFail"},
                 Case{GameMode::MASSACRE, 2, false, "LevelFail"}, Case{GameMode::MaxKill, 3, false, "LevelFailQuestMode"}}) {
    SCOPED_TRACE(c.screen);
    StartLevel(c.mode, c.episode, 4);
    c.won ? gameOver().LevelComplete() : gameOver().LevelFail();
    // The slowdown is in force as soon as the call returns, before another frame has run.
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    Run(3.9f);  // real time: 1.95 s of game time
    EXPECT_TRUE(ShownMenus().empty());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    // The last 0.1 s of real time adds 0.05 s of game time to the 1.95, which completes the 2 s;
    // the screen appears and the speed returns to normal together.
    Run(0.1f);
    EXPECT_EQ(ShownMenus(), Strings{c.screen});
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
}

TEST_F(LevelEnd, TheEndStopsTheCrocodile) {
  StartLevel(GameMode::CAREER, 1, 4);
  engine::Animator& anim = PlayerAnimator();
  // The flags are raised first, so finding them down afterwards proves that the end of the level
  // lowered them.
  for (const char* p : {"Run", "Swim", "Walk"}) anim.SetBool(p, true);
  gameOver().LevelComplete();
  for (const char* p : {"Run", "Swim", "Walk"}) EXPECT_FALSE(anim.GetBool(p)) << p;
  EXPECT_FALSE(anim.GetBool("Death"));
  EXPECT_FALSE(engine::GameObject::FindWithTag("Player")->transform().Find("Water Fountain Mod")->gameObject().activeSelf());
  EXPECT_EQ(sounds().Count("stopHealthSound"), 1);
}

TEST_F(LevelEnd, ALostLevelPlaysTheDeathOutsideTheKillRace) {
  for (GameMode mode : {GameMode::CAREER, GameMode::MASSACRE, GameMode::MaxKill}) {
    StartLevel(mode, 1, 4);
    gameOver().LevelFail();
    // The expected flag depends on the mode alone: set for career and massacre, left down for the
    // kill race.
    EXPECT_EQ(PlayerAnimator().GetBool("Death"), mode != GameMode::MaxKill) << ToString(mode);
  }
}

TEST_F(LevelEnd, AWinPaysFiftyCoinsAndSavesThemALossPaysNothing) {
  StartLevel(GameMode::MASSACRE, 2, 3);
  gameOver().LevelComplete();
  // The profile starts with 500 coins and the win adds 50. No time runs between the win and this
  // check, so payment and saving do not wait for the result screen.
  EXPECT_EQ(UserPrefs::totalCoins, 550);
  EXPECT_EQ(SavedInt("totalCoins"), 550);

  StartLevel(GameMode::CAREER, 1, 3);
  gameOver().LevelFail();
  Run(5);
  // The balance carries over from the massacre win above, so 550 means that the loss neither paid
  // nor cost anything.
  EXPECT_EQ(UserPrefs::totalCoins, 550);

  // A level number changed under a running level: no row in the tables, no reward.
  StartLevel(GameMode::CAREER, 1, 3);
  // Levels are numbered 0 to 23, so 24 is the first one past the tables.
  UserPrefs::currentLevel = 24;
  gameOver().LevelComplete();
  EXPECT_EQ(UserPrefs::totalCoins, 550);
}

TEST_F(LevelEnd, TheFirstOutcomeOfALevelIsTheOnlyOne) {
  StartLevel(GameMode::CAREER, 1, 4);
  gameOver().LevelComplete();
  // No time passes between these calls, so the first outcome has to shut out the later ones at
  // once, not when its screen appears.
  gameOver().LevelFail();
  gameOver().LevelComplete();
  EXPECT_FALSE(PlayerAnimator().GetBool("Death"));
  Run(5);
  EXPECT_EQ(ShownMenus(), Strings{"LevelComplete"});
  EXPECT_EQ(UserPrefs::totalCoins, 550) << "paid once";
  EXPECT_TRUE(DesignEvents() == Strings{"GameLaunch:Splash"}) << "no fail event";

  StartLevel(GameMode::CAREER, 1, 4);
  gameOver().LevelFail();
  gameOver().LevelComplete();
  Run(5);
  EXPECT_EQ(ShownMenus(), Strings{"LevelFail"});
  // The 550 was paid in the first half. A win accepted after the loss would have made it 600.
  EXPECT_EQ(UserPrefs::totalCoins, 550);
}

TEST_F(LevelEnd, AFirstWinOfTheFurthestOpenLevelOpensTheNextOne) {
  struct Case {
    int unlocked, level, after;
  };
  // The stored count is a number of open levels, while levels count from 0, so the furthest open
  // one is count - 1. With 5 open, winning level 4 gives 6, but replaying level 1 leaves 5. Level
  // 3 with 3 open is beyond the furthest and changes nothing, and 24 is the ceiling.
  for (Case c : {Case{1, 0, 2}, Case{5, 4, 6}, Case{5, 1, 5}, Case{3, 3, 3}, Case{23, 22, 24}, Case{24, 23, 24}}) {
    SCOPED_TRACE(::testing::Message() << c.unlocked << " " << c.level);
    // Episode 2 uses slot 1, and the saved key carries that same index counted from 0.
    UserPrefs::unlockLevelsArrays = {1, c.unlocked, 1};
    StartLevel(GameMode::MASSACRE, 2, c.level);
    WinAfter(1);
    EXPECT_EQ(UserPrefs::unlockLevelsArrays[1], c.after);
    EXPECT_EQ(SavedInt("unlockLevelsArrays1"), c.after);
  }
}

TEST_F(LevelEnd, OnTheLastLevelNextIsHiddenAndRetryTakesItsPlace) {
  StartLevel(GameMode::CAREER, 1, 23);
  WinAfter(1);
  EXPECT_FALSE(Shown("LevelComplete", "Panel/Next"));
  auto* retry = Part("LevelComplete", "Panel/Retry")->GetComponent<engine::RectTransform>();
  EXPECT_EQ(retry->anchoredPosition, engine::Vector2(161, -227));

  // Level 22 still has a level after it, so Next must be back when its screen comes up.
  StartLevel(GameMode::CAREER, 1, 22);
  WinAfter(1);
  EXPECT_TRUE(Shown("LevelComplete", "Panel/Next"));
}

TEST_F(LevelEnd, ACompletedMassacreLevelShowsOneStarAndMegaKillPointsWithoutNext) {
  StartLevel(GameMode::MASSACRE, 2, 6);
  // A count of 0 stands for a finished massacre mission, which is what brings up the points and
  // drops Next and the title.
  Variables::currentMissionCount = 0;
  WinAfter(1);
  EXPECT_EQ(StarsShown("LevelComplete"), 1);
  EXPECT_FALSE(Shown("LevelComplete", "Panel/Next"));
  EXPECT_FALSE(Shown("LevelComplete", "Panel/Title"));
  EXPECT_EQ(UserPrefs::LevelsStars[6], (std::array<std::int32_t, 2>{0, 0})) << "no star-table write";
  const std::string text = Part("LevelComplete", "Panel/MegaKillsText")->GetComponent<engine::Text>()->text;
  // The whole lead, line break included, is checked before the number is read, because the parse
  // below starts right behind it.
  const std::string lead = "Mega\n Kill Points=";
  ASSERT_EQ(text.substr(0, lead.size()), lead);
  const int points = std::stoi(text.substr(lead.size()));
  // A range is checked, not one value. Everything from 100 to 299 lies under the 500 needed for a
  // second star, which agrees with the single star above.
  EXPECT_GE(points, 100);
  EXPECT_LE(points, 299);
  Run(5);
  EXPECT_EQ(sounds().Count("PlayStarSound"), 1);
}

TEST_F(LevelEnd, MassacreStarsFollowTheKillPoints) {
  // The limits are inclusive: 499 gives one star and 500 two, 999 two and 1000 three. Even 0
  // points give one.
  for (auto [points, stars] : {std::pair{0, 1}, {499, 1}, {500, 2}, {999, 2}, {1000, 3}, {1500, 3}})
    EXPECT_EQ(LevelCompleteListener::MassacreStars(points), stars) << points;
}

TEST_F(LevelEnd, EachShownStarPlaysItsSoundASecondApartAfterHalfASecond) {
  StartLevel(GameMode::CAREER, 1, 0);
  WinAfter(10);
  ASSERT_EQ(StarsShown("LevelComplete"), 3);
  // The sounds fall at 0.5, 1.5 and 2.5 s of game time after the screen appears. The last 3 s show
  // that no fourth one follows.
  RunGameTime(0.5f);
  EXPECT_EQ(sounds().Count("PlayStarSound"), 1);
  RunGameTime(1);
  EXPECT_EQ(sounds().Count("PlayStarSound"), 2);
  RunGameTime(1);
  EXPECT_EQ(sounds().Count("PlayStarSound"), 3);
  RunGameTime(3);
  EXPECT_EQ(sounds().Count("PlayStarSound"), 3);
}

TEST_F(LevelEnd, NextPlaysTheFollowingLevelWithItsMissionCount) {
  StartLevel(GameMode::CAREER, 1, 4);
  WinAfter(1);
  // The id is kept because the reload puts a new manager in place of this one, and comparing ids
  // needs no access to the old object.
  const int64_t oldManager = Manager()->GetInstanceID();
  // Only the difference is tested, so ads shown earlier in the run do not matter.
  const int interstitials = ads().interstitials;
  ASSERT_TRUE(Click("Next"));
  Run(0.2f);
  EXPECT_EQ(Scene(), "GamePlayScene");
  EXPECT_NE(Manager()->GetInstanceID(), oldManager);
  EXPECT_EQ(UserPrefs::currentLevel, 5);
  EXPECT_EQ(Variables::currentMissionCount, Constants::totalFoodPerLevel[0][5]);
  EXPECT_EQ(ads().interstitials, interstitials + 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelEnd, RetryReplaysTheLevelWithItsFullMissionCount) {
  StartLevel(GameMode::CAREER, 1, 4);
  // Sets the count as if every target were done, so a full count after Retry can only come from
  // setting the mission up again.
  Variables::currentMissionCount = 0;
  WinAfter(1);
  ASSERT_TRUE(Click("Retry"));
  Run(0.2f);
  EXPECT_EQ(Scene(), "GamePlayScene");
  EXPECT_EQ(UserPrefs::currentLevel, 4);
  EXPECT_EQ(Variables::currentMissionCount, Constants::totalFoodPerLevel[0][4]);
}

TEST_F(LevelEnd, HomeMovesOnOneLevelOrOpensTheNextEpisodeAfterTheLast) {
  struct Case {
    int episode, level, levelAfter;
    bool nextEpisodeFlagSet;
  };
  // Level 4 moves on to 5. After level 23 the next level is 0 and the following episode opens, but
  // episode 3 has none after it, so its level stays at 23.
  for (Case c : {Case{1, 4, 5, false}, Case{1, 23, 0, true}, Case{2, 23, 0, true}, Case{3, 23, 23, false}}) {
    SCOPED_TRACE(::testing::Message() << c.episode << " " << c.level);
    UserPrefs::episodeUnlockArray = {true, false, false};
    StartLevel(c.episode == 3 ? GameMode::MaxKill : GameMode::CAREER, c.episode, c.level);
    WinAfter(1);
    ASSERT_TRUE(Click("btnHome"));
    Run(0.2f);
    EXPECT_EQ(Scene(), "Plugins");
    EXPECT_EQ(UserPrefs::currentLevel, c.levelAfter);
    // The array counts from 0 and the episode from 1, so this index names the episode after the
    // one played. For episode 3 it would lie past the three entries.
    if (c.episode < 3) {
      EXPECT_EQ(UserPrefs::episodeUnlockArray[c.episode], c.nextEpisodeFlagSet);
    }
    EXPECT_EQ(sounds().Count("BUTTONCLICKSOUND"), 1);
    // Clearing the log lets each case expect exactly one click sound.
    sounds().calls.clear();
  }
}

TEST_F(LevelEnd, CloseGivesTheHudBackAndLeavesTheScreenUp) {
  StartLevel(GameMode::CAREER, 1, 4);
  WinAfter(1);
  // The button is locked by hand, so finding it usable again proves that Close did it.
  HudGroup("RunButton").interactable = false;
  ASSERT_TRUE(Click("Close"));
  EXPECT_TRUE(HudGroup("RunButton").interactable);
  EXPECT_EQ(ShownMenus(), Strings{"LevelComplete"});
}

TEST_F(LevelEnd, TheRibbonFadesInOverAboutASecondAndThenRemovesItself) {
  StartLevel(GameMode::CAREER, 1, 4);
  WinAfter(1);
  Run(2.0f / 64);
  // The tag finds the ribbon, while ShownMenus goes by the screen, which stays up after the ribbon
  // has gone.
  engine::GameObject* ribbon = engine::GameObject::FindWithTag("LevelComplete");
  ASSERT_NE(ribbon, nullptr);
  auto* group = ribbon->GetComponent<engine::CanvasGroup>();
  EXPECT_NEAR(group->alpha, 0.078f, 0.01f);
  RunGameTime(0.9f);
  EXPECT_LT(group->alpha, 1.0f);
  RunGameTime(0.3f);
  // The ribbon is looked up again instead of being read through group, which belongs to an object
  // that no longer exists by now.
  EXPECT_EQ(engine::GameObject::FindWithTag("LevelComplete"), nullptr);
  EXPECT_EQ(ShownMenus(), Strings{"LevelComplete"});
}

}  // namespace
}  // namespace game
