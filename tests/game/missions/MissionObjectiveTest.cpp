// The mission briefing: the sentence per mode and level type, the pop-up that types it a few
// seconds after the briefing opens, the typewriter on real time, and what closing and skipping do.
#include <gtest/gtest.h>

#include <string>

#include "content/menus/play_menus.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/core/Constants.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/fx/Typewriter.h"
#include "game/missions/MissionObjectiveController.h"
#include "game/missions/References.h"
#include "game/ui/GameplayUIManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

using LevelType = Constants::LevelType;

TEST(MissionSentence, FollowsTheModeTheCountAndTheKind) {
  struct Case {
    GameMode mode;
    LevelType type;
    int count, target;
    const char* sentence;
  };
  // Count and target differ in every row, so a sentence built from the wrong one shows up. Career
  // and massacre use the count, MaxKill the target: count 3 and target 12 give "12 Animals". Only
  // ANIMAL_KILLING says "Animal"; the other types fall back to "Human". A count of 1 drops the
  // plural in career but keeps it in massacre and OtherTarget, and 0 takes the plural.
  const Case cases[] = {
      {GameMode::CAREER, LevelType::HUMAN_KILLING, 1, 9, "Kill and eat 1 Human"},
      {GameMode::CAREER, LevelType::ANIMAL_KILLING, 1, 9, "Kill and eat 1 Animal"},
      {GameMode::CAREER, LevelType::HUMAN_KILLING, 6, 9, "Kill and eat 6 Humans"},
      {GameMode::CAREER, LevelType::ANIMAL_KILLING, 14, 9, "Kill and eat 14 Animals"},
      {GameMode::CAREER, LevelType::Other_Target, 2, 9, "Kill and eat 2 Humans"},
      {GameMode::CAREER, LevelType::BOAT_DESTRUCTION, 1, 9, "Kill and eat 1 Human"},
      {GameMode::CAREER, LevelType::HUMAN_KILLING, 0, 9, "Kill and eat 0 Humans"},
      {GameMode::MASSACRE, LevelType::HUMAN_KILLING, 1, 9, "Kill and eat 1 Humans"},
      {GameMode::MASSACRE, LevelType::ANIMAL_KILLING, 5, 9, "Kill and eat 5 Animals"},
      {GameMode::OtherTarget, LevelType::Other_Target, 1, 9, "Kill and eat 1 Humans"},
      {GameMode::MaxKill, LevelType::HUMAN_KILLING, 3, 1, "Compete and Kill 1 Human"},
      {GameMode::MaxKill, LevelType::ANIMAL_KILLING, 3, 12, "Compete and Kill 12 Animals"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MissionObjectiveController::MissionSentence(c.mode, c.type, c.count, c.target), c.sentence);
}

TEST(TypewriterTest, TypesOneCharacterPerFrameEvenWhilePaused) {
  engine::Engine::Reset();
  engine::GameObject* go = engine::GameObject::Create("Story");
  auto* text = go->AddComponent<engine::Text>();
  auto* typewriter = go->AddComponent<Typewriter>();
  typewriter->StoryLineTxt = text;
  typewriter->Storyline = "Kill and eat 2 Humans";
  // With the time scale at 0, scaled time stands still, so text that still grows must be advancing
  // independently of it.
  engine::Time::setTimeScale(0.0f);
  typewriter->Typing();
  // The sentence has 21 characters, and after frame n exactly the first n are shown: "K" after the
  // first frame, "Kill" after the fourth.
  for (int n = 1; n <= 21; ++n) {
    engine::Engine::Get().Frame(1.0f / 60);
    EXPECT_EQ(text->text, typewriter->Storyline.substr(0, static_cast<size_t>(n)));
  }
  // One frame beyond the end checks that the finished text neither grows nor starts over.
  engine::Engine::Get().Frame(1.0f / 60);
  EXPECT_EQ(text->text, "Kill and eat 2 Humans");

  typewriter->Storyline = "Compete and Kill 12 Animals and more";
  typewriter->Typing();  // restarts the text, but carries on from the index reached
  EXPECT_EQ(text->text, "");
  engine::Engine::Get().Frame(1.0f / 60);
  // The first line left the index at 21. Counted from 0, position 21 of the new line is the "n" of
  // "Animals", and it lands in a text that was just emptied.
  EXPECT_EQ(text->text, "n") << "the 22nd character of the new line";
  engine::Time::setTimeScale(1.0f);
  engine::Engine::Reset();
}

// The play scene's menus over a bare level: the menu framework, the play-scene registry with the
// "Storyline" briefing, and a level holder with its cut-scene rig.
class Briefing : public ::testing::Test {
 protected:
  // Menus, variables, preferences and the event are static and outlive a test, so each one is
  // cleared before the scene is registered and loaded.
  void SetUp() override {
    engine::Engine::Reset();
    engine::SceneManager::Clear();
    engine::Resources::Clear();
    Variables::Reset();
    UserPrefs::ResetToDefaults();
    MissionObjectiveController::OnTimeInitilize.Clear();
    content::RegisterPlayMenus();
    // The builder runs during LoadNow, not here. It fills in ui and refs, which stay null until
    // then.
    engine::SceneManager::Register(2, "GamePlayScene", [this] {
      ui = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
      auto* registry = engine::GameObject::Create("GameplayCanvas")->AddComponent<GameplayUIManager>();
      registry->subMenus = {{"Storyline", {}}};
      engine::GameObject* rig = engine::GameObject::Create("StartCutsceneCamera");
      // The rig starts inactive, so a test that finds it active knows that the cut scene switched
      // it on.
      rig->SetActive(false);
      refs = engine::GameObject::Create("Manager")->AddComponent<References>();
      refs->startCutsceneObj = rig;
    });
    // Default mission for the tests: career, humans, count 6, which reads "Kill and eat 6 Humans".
    // A test that wants another one overwrites these before it opens the briefing.
    Variables::_gameMode = GameMode::CAREER;
    Constants::currentLevelType = LevelType::HUMAN_KILLING;
    Variables::currentMissionCount = 6;
    engine::SceneManager::LoadNow(2);
  }
  void TearDown() override {
    // Tests add listeners that capture a local counter by reference. Clearing the event here keeps
    // a later raise from calling into a counter that no longer exists.
    MissionObjectiveController::OnTimeInitilize.Clear();
    engine::Time::setTimeScale(1.0f);
    engine::Engine::Reset();
    engine::SceneManager::Clear();
    Variables::Reset();
  }
  static void Run(float seconds) {
    // Steps the engine at 60 frames per second until the time is used up, so Run(1.0f) is about 60
    // frames. Rounding can shift the end by a frame, which is why the tests keep clear of exact
    // moments such as 3.0 s.
    for (float t = 0; t < seconds; t += 1.0f / 60) engine::Engine::Get().Frame(1.0f / 60);
  }
  static engine::GameObject* PopUp() { return engine::GameObject::Find("MissionObjectivePopUp"); }
  static std::string Typed() {
    engine::GameObject* text = engine::GameObject::Find("StoryLineTxt");
    // An absent text object reads as an empty string, so a missing pop-up shows as a plain
    // mismatch and not a crash.
    return text ? text->GetComponent<engine::Text>()->text : "";
  }
  static bool Press(const char* button) {
    engine::GameObject* go = engine::GameObject::Find(button);
    // A button that can't be found gives false, so asserting on Press also checks that the button
    // exists.
    return go && go->GetComponent<engine::Button>()->Press();
  }

  // Plain pointers to components owned by the scene; they are valid from SetUp's load until the
  // engine reset in TearDown.
  UIManager* ui = nullptr;
  References* refs = nullptr;
};

TEST_F(Briefing, ThePopUpArrivesThreeSecondsAfterTheBriefingAndTypesTheMission) {
  ui->SubMenu("Storyline");
  // 2.9 s and then 0.2 s more bracket the three-second delay: no pop-up before it, and one just
  // after.
  Run(2.9f);
  EXPECT_EQ(PopUp(), nullptr);
  Run(0.2f);
  ASSERT_NE(PopUp(), nullptr);
  EXPECT_EQ(PopUp()->transform().parent()->gameObject().name(), "Storyline");
  // One second is about 60 frames, ample for 21 characters at one per frame.
  Run(1.0f);
  EXPECT_EQ(Typed(), "Kill and eat 6 Humans");
  // Reopening and waiting 4 s runs past the delay a second time; the briefing must still hold a
  // single child.
  ui->CloseSubMenu();
  ui->SubMenu("Storyline");
  Run(4.0f);
  EXPECT_EQ(engine::GameObject::Find("Storyline")->transform().childCount(), 1) << "brought up once";
}

TEST_F(Briefing, TheKillRaceStatesTheLevelTablesTarget) {
  Variables::_gameMode = GameMode::MaxKill;
  UserPrefs::currentEpisode = 3;
  UserPrefs::currentLevel = 14;
  Constants::currentLevelType = LevelType::ANIMAL_KILLING;
  // The count is set to 3 so that it can't be mistaken for the 12 that episode 3, level 14 gives
  // as target.
  Variables::currentMissionCount = 3;
  ui->SubMenu("Storyline");
  Run(4.0f);
  EXPECT_EQ(Typed(), "Compete and Kill 12 Animals");
}

TEST_F(Briefing, ClosingStartsTheClockClosesTheBriefingAndEndsTheCutScene) {
  int clockStarts = 0;
  MissionObjectiveController::OnTimeInitilize.Add([&] { ++clockStarts; });
  ui->SubMenu("Storyline");
  // The cut scene starts 1 s into the briefing. After 2.2 s more the briefing is at 3.2 s, past
  // the pop-up's delay, while the cut scene is only 2.2 s into its 3 s. Both are therefore up at
  // once when the button is pressed.
  Run(1.0f);
  refs->cutSceneTarget = engine::GameObject::Create("NPC");
  refs->playStartCutScene();
  Run(2.2f);
  ASSERT_TRUE(refs->startCutsceneObj->activeSelf()) << "still within its 3 s";
  ASSERT_TRUE(Press("btn_StartMission"));
  EXPECT_EQ(clockStarts, 1);
  EXPECT_TRUE(ui->ShownMenus().subMenus.empty());
  // The cut scene had 0.8 s left to run, so the rig being off comes from closing the briefing and
  // not from its own timer.
  EXPECT_FALSE(refs->startCutsceneObj->activeSelf());
}

TEST_F(Briefing, ClosingWithoutAClockRaisesNothingAndSkippingStartsTheLevelToo) {
  ui->SubMenu("Storyline");
  Run(3.2f);
  ASSERT_TRUE(Press("btn_StartMission"));  // nobody listens: nothing to raise
  EXPECT_TRUE(ui->ShownMenus().subMenus.empty());

  int clockStarts = 0;
  // Added after the first closing, so the counter sees the second briefing alone.
  MissionObjectiveController::OnTimeInitilize.Add([&] { ++clockStarts; });
  ui->SubMenu("Storyline");
  Run(0.1f);
  // Time is stopped first so that the check for a scale of 1 below proves that skipping sets it
  // going again.
  engine::Time::setTimeScale(0.0f);
  ASSERT_TRUE(Press("btn_SkipStoryline"));
  EXPECT_EQ(clockStarts, 1) << "a skipped briefing still starts the level clock";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(ui->ShownMenus().subMenus.empty());
}

}  // namespace
}  // namespace game
