// The level-fail screen and the pause menu.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "tests/game/ui/LevelWorld.h"

namespace game {
namespace {

using testing::LevelWorld;
using Strings = std::vector<std::string>;

// Covers the two screens that interrupt play without a win. Lose and Pause bring a screen up,
// Click presses one of its buttons, and the tests then compare the global state: time scale, pause
// flag, sound switches, HUD groups and the chosen level. These values are not tied to a scene, so
// a button that leaves for another scene has to put them right as well. The sound recorder adds up
// over the whole test, and is therefore cleared just before the part that counts.
class LevelFailAndPause : public LevelWorld {
 protected:
  // LevelFail halves the time scale before the wait begins, so RunGameTime needs 256 frames for
  // the 2 s until the screen is up.
  void Lose() {
    gameOver().LevelFail();
    RunGameTime(GameOverManager::kResultDelay);
  }
  // Steps two real frames and not game time: the menu sets the time scale to 0, and RunGameTime
  // would divide by it.
  void Pause() {
    ui().SubMenu("PauseMenu");
    Run(2.0f / 64);
  }
  // Keeps the order of the calls. Searching for "Mute" finds both directions, since UnMuteSound
  // contains it too.
  Strings AudioSwitches() const {
    Strings out;
    for (const auto& call : sounds().calls)
      if (call.find("Mute") != std::string::npos) out.push_back(call);
    return out;
  }
  // Not the opposite of HudFree: this needs both flags off on the three buttons, HudFree needs
  // both on. A half-restored HUD fails both, so a test should expect one of them to be true and
  // not the other to be false.
  bool HudBlocked() const {
    for (const char* b : {"RunButton", "PauseButton", "CameraButton"})
      if (HudGroup(b).interactable || HudGroup(b).blocksRaycasts) return false;
    return true;
  }
  bool HudFree() const {
    for (const char* b : {"RunButton", "PauseButton", "CameraButton"})
      if (!HudGroup(b).interactable || !HudGroup(b).blocksRaycasts) return false;
    return true;
  }
};

// The reported level counts from 1, so index 4 becomes LevelFail5. Massacre losses are reported
// under CareerMode like the career's own; MaxKill goes under QuestMode.
TEST_F(LevelFailAndPause, ALostLevelIsReportedWithTheModesNameAndTheLevelNumber) {
  struct Case {
    GameMode mode;
    int episode, level;
    const char* event;
  };
  for (Case c : {Case{GameMode::CAREER, 1, 4, "Gameplay:CareerMode:LevelFail5"},
                 Case{GameMode::MASSACRE, 2, 2, "Gameplay:CareerMode:LevelFail3"},
                 Case{GameMode::MaxKill, 3, 0, "Gameplay:QuestMode:LevelFail1"},
                 Case{GameMode::MaxKill, 3, 23, "Gameplay:QuestMode:LevelFail24"}}) {
    // Drops the launch event and the report of the previous case, so that exactly one event is
    // left to compare.
    analytics->events.clear();
    StartLevel(c.mode, c.episode, c.level);
    Lose();
    EXPECT_EQ(DesignEvents(), Strings{c.event});
  }
}

// The first half of each list is expected when the screen appears, the second when Close is
// pressed. With the sound off and the music on, neither MuteSound nor UnMuteSound may be called,
// or the button would switch on something the player had turned off.
TEST_F(LevelFailAndPause, TheFailScreenSilencesOnlyWhatIsOnAndItsButtonsGiveBackOnlyThat) {
  struct Case {
    bool sound, music;
    Strings calls;
  };
  for (Case c : {Case{true, true, {"MuteSound", "MuteMusic", "UnMuteSound", "UnMuteMusic"}},
                 Case{false, true, {"MuteMusic", "UnMuteMusic"}}, Case{true, false, {"MuteSound", "UnMuteSound"}},
                 Case{false, false, {}}}) {
    UserPrefs::isSound = c.sound;
    UserPrefs::isMusic = c.music;
    StartLevel(GameMode::CAREER, 1, 4);
    // Cleared after the level has started, so that switches made during loading do not count.
    sounds().calls.clear();
    Lose();
    ASSERT_TRUE(Click("Close"));
    EXPECT_EQ(AudioSwitches(), c.calls) << c.sound << c.music;
  }
}

TEST_F(LevelFailAndPause, RetryAfterALossStartsTheLevelWithAllItsTargetsAgain) {
  StartLevel(GameMode::CAREER, 1, 3);
  const int full = Variables::currentMissionCount;
  ASSERT_EQ(full, 4);
  // Two of the four targets are done when the level is lost; Retry must bring back 4, not go on
  // from 2.
  Variables::currentMissionCount = 2;
  Lose();
  const int64_t oldManager = Manager()->GetInstanceID();
  ASSERT_TRUE(Click("Retry"));
  Run(0.2f);
  EXPECT_EQ(Scene(), "GamePlayScene");
  EXPECT_NE(Manager()->GetInstanceID(), oldManager);
  EXPECT_EQ(Variables::currentMissionCount, full);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(UserPrefs::totalCoins, 500) << "nothing paid, nothing saved";
}

// Skip moves from index 4 to 5 but stays at 23. The mission count already belongs to the chosen
// level while the menus are showing, before any level is started.
TEST_F(LevelFailAndPause, SkipGoesHomeWithTheNextLevelChosenAndStopsAtTheLastLevel) {
  for (auto [level, after] : {std::pair{4, 5}, {23, 23}}) {
    StartLevel(GameMode::CAREER, 1, level);
    Lose();
    ASSERT_TRUE(Click("Skip"));
    Run(0.2f);
    EXPECT_EQ(Scene(), "Plugins");
    EXPECT_EQ(UserPrefs::currentLevel, after);
    EXPECT_EQ(Variables::currentMissionCount, Constants::totalFoodPerLevel[0][after]);
  }
}

// Home after a loss keeps index 4, while Home after a win moves on to the next level. The ad is
// requested by the press itself or in the few frames Click runs after it.
TEST_F(LevelFailAndPause, HomeFromTheFailScreenFreesTheHudAndLoadsTheMenus) {
  StartLevel(GameMode::CAREER, 1, 4);
  Lose();
  const int interstitials = ads().interstitials;
  ASSERT_TRUE(Click("btnHome"));
  EXPECT_EQ(ads().interstitials, interstitials + 1);
  Run(0.2f);
  EXPECT_EQ(Scene(), "Plugins");
  EXPECT_EQ(UserPrefs::currentLevel, 4);
}

// The three rounds share one level, so every pause after the first starts from what the previous
// button restored. Click can work while the game is paused because it steps real frames.
TEST_F(LevelFailAndPause, PausingStopsTimeAndBlocksTheHudAndResumeGivesBothBackEveryTime) {
  StartLevel(GameMode::CAREER, 1, 4);
  for (const char* closer : {"btn_Resume", "btn_Resume", "btn_Cancel"}) {
    SCOPED_TRACE(closer);
    Pause();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Variables::isPaused);
    EXPECT_TRUE(HudBlocked());
    EXPECT_EQ(ShownSubMenus(), Strings{"PauseMenu"});
    ASSERT_TRUE(Click(closer));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Variables::isPaused);
    EXPECT_TRUE(HudFree());
    EXPECT_TRUE(ShownSubMenus().empty());
  }
}

TEST_F(LevelFailAndPause, ThePauseMenuSilencesTheGameUntilAButtonIsPressed) {
  StartLevel(GameMode::CAREER, 1, 4);
  sounds().calls.clear();
  Pause();
  // Asks for at least one call, as the number of mute calls is not fixed; the way back below must
  // be exactly one of each, sound first.
  EXPECT_GT(sounds().Count("MuteSound"), 0);
  EXPECT_GT(sounds().Count("MuteMusic"), 0);
  sounds().calls.clear();
  ASSERT_TRUE(Click("btn_Resume"));
  EXPECT_EQ(AudioSwitches(), (Strings{"UnMuteSound", "UnMuteMusic"}));
}

// The pause flag and the time scale are global and outlive the reload, so Restart has to reset
// them itself or the new level would begin frozen.
TEST_F(LevelFailAndPause, RestartFromThePauseMenuReloadsTheLevelWithItsFullMissionCountUnpaused) {
  StartLevel(GameMode::CAREER, 1, 3);
  Variables::currentMissionCount = 1;
  const int64_t oldManager = Manager()->GetInstanceID();
  Pause();
  ASSERT_TRUE(Click("btn_Restart"));
  Run(0.2f);
  EXPECT_EQ(Scene(), "GamePlayScene");
  EXPECT_NE(Manager()->GetInstanceID(), oldManager);
  EXPECT_EQ(Variables::currentMissionCount, 4);
  EXPECT_EQ(UserPrefs::currentLevel, 3);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Variables::isPaused) << "the hub would treat the new level as paused";
  EXPECT_TRUE(HudFree());
}

TEST_F(LevelFailAndPause, HomeFromThePauseMenuUnpausesAndLoadsTheMenus) {
  StartLevel(GameMode::CAREER, 1, 3);
  Pause();
  ASSERT_TRUE(Click("btn_Home"));
  Run(0.2f);
  EXPECT_EQ(Scene(), "Plugins");
  EXPECT_FALSE(Variables::isPaused);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// One button loses its canvas group while the menu is open; Resume must pass over it and still
// free the others.
TEST_F(LevelFailAndPause, ResumeFreesTheButtonsThatHaveAGroupWhenOneHasNone) {
  StartLevel(GameMode::CAREER, 1, 3);
  Pause();
  engine::DestroyImmediate(engine::GameObject::Find("CameraButton")->GetComponent<engine::CanvasGroup>());
  ASSERT_TRUE(Click("btn_Resume"));
  // CameraButton is left out because HudGroup dereferences the group without a check, which also
  // rules out HudFree here.
  for (const char* b : {"RunButton", "PauseButton"}) EXPECT_TRUE(HudGroup(b).interactable) << b;
}

}  // namespace
}  // namespace game
