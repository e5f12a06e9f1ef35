// The hub's tutorial on career levels 0 to 2: which buttons each level switches on, the bubble
// beside the taught button, the drop pointer and the hands, step by step through a first pass.
#include <gtest/gtest.h>

#include "content/menus/pictures.h"
#include "engine/core/log.h"
#include "engine/render/painter.h"
#include "game/hunting/AttackSpawnManager.h"
#include "tests/game/hunting/HuntWorld.h"

namespace game::testing {
namespace {

using LT = Constants::LevelType;
using Names = std::vector<std::string>;

// ShownTaught walks this list in order and vectors compare element by element, so expected lists
// must keep the same order.
const Names kTaught = {"Joystick", "RunButton", "ProjectileAttackButton", "FireAttackButton", "SizeButton"};

// FirstPass sets the tutorial state and starts the level, and the tests then close the briefing
// and move, eat or press their way from lesson to lesson. After each step they compare the HUD
// with the hub's own step data, so lesson texts can change without breaking most checks.
class TutorialSteps : public HuntWorld {
 protected:
  // A tutorialLevel one below the level marks it as not yet passed, so level 0 gets -1. All three
  // preferences must be in place before StartLevel.
  void FirstPass(int level, int count) {
    UserPrefs::isTutorialFinished = false;
    UserPrefs::tutorialLevel = level - 1;
    UserPrefs::currentLevel = level;
    // Handed over before StartLevel so that the manager has its spawner when the lessons ask for a
    // pickup.
    onManager = [](engine::GameObject& m) {
      auto* spawner = m.AddComponent<AttackSpawnManager>();
      spawner->fireBallAttack = engine::Resources::Load(content::hud::kFireBallPickup);
      spawner->bombAttack = engine::Resources::Load(content::hud::kBombPickup);
      for (int i = 0; i < AttackSpawnManager::kLevels; ++i) {
        engine::GameObject* p = engine::GameObject::Create("Point " + std::to_string(i));
        // Every point lies 30 units off to the side, which keeps a placed pickup from being
        // collected in passing and dropping out of the count.
        p->transform().setPosition({-30.0f, 0.0f, 0.0f});
        spawner->fireAttackPosition.emplace_back(&p->transform());
        spawner->bombAttackPosition.emplace_back(&p->transform());
      }
    };
    StartLevel(GameMode::CAREER, level == 0 ? LT::HUMAN_KILLING : LT::Other_Target, count);
  }
  Names ShownTaught() const {
    Names out;
    for (const std::string& n : kTaught)
      if (Shown(n.c_str())) out.push_back(n);
    return out;
  }
  // A hidden popup reads as an empty string, so comparing with "" checks that no bubble is
  // showing, whatever text it last held.
  std::string Bubble() const { return Shown("TutorialPopup") ? hub->tutorialPopupText->text : std::string(); }
  // The first number is the level whose lesson it is, the second the step from zero. The pointer
  // is dereferenced unchecked, so the pair must exist.
  const ButtonData& Step(int num, int step) const { return *hub->TutorialButton(num, step); }
  engine::RectTransform& Rect(const char* name) const { return *HudPart(name)->GetComponent<engine::RectTransform>(); }
  // The widget sits where the tutorial puts it for the button: same anchors and pivot.
  void ExpectAnchoredLike(const char* widget, const char* button) const {
    // The anchored position is left out, because the bubble has an offset of its own,
    // textPopupPosition.
    const engine::RectTransform& w = Rect(widget);
    const engine::RectTransform& b = Rect(button);
    EXPECT_EQ(w.anchorMin, b.anchorMin) << widget << " on " << button;
    EXPECT_EQ(w.anchorMax, b.anchorMax) << widget << " on " << button;
    EXPECT_EQ(w.pivot, b.pivot) << widget << " on " << button;
  }
  // Switched-off objects are skipped, so a pickup that has been collected no longer counts.
  int Pickups(const char* name) const {
    int n = 0;
    engine::GameObject::ForEachObject(
        [&](engine::GameObject& go) { n += go.name() == name && go.activeInHierarchy(); });
    return n;
  }
  void EatOne() {
    engine::GameObject* prey = Prey("Human_Tourist", "Enemy");
    // A failed ASSERT leaves just this helper and the calling test goes on, so the checks after a
    // meal may fail along with it.
    ASSERT_TRUE(RunUntil([&] { return prey->GetComponent<NPCDestroyController>()->isGrabbed; }));
    // The grab comes before the meal is counted; these 0.4 seconds let the count and the next
    // lesson follow.
    Run(0.4f);
  }
};

TEST_F(TutorialSteps, TheBriefingsCloseSwitchesOnTheButtonsTheTutorialStateAllows) {
  struct Case {
    const char* what;
    GameMode mode;
    bool finished;
    int tutorialLevel, level;
    Names shown;
  };
  // No row is a first pass of a tutorial level in career, which is why each one must end without a
  // bubble. Level 1 played again gets the buttons of levels 0 and 1, but not those taught later.
  const Case cases[] = {
      {"tutorial finished: everything", GameMode::CAREER, true, 2, 7, kTaught},
      {"finished, massacre: everything but running",
       GameMode::MASSACRE,
       true,
       2,
       1,
       {"Joystick", "ProjectileAttackButton", "FireAttackButton", "SizeButton"}},
      {"level 0 again", GameMode::CAREER, false, 0, 0, {"Joystick"}},
      {"level 1 again", GameMode::CAREER, false, 1, 1, {"Joystick", "RunButton", "ProjectileAttackButton"}},
      {"massacre before the tutorial's end", GameMode::MASSACRE, false, 0, 0, {"Joystick"}},
      {"a level past the tutorial's, its last level skipped: everything", GameMode::CAREER, false, 1, 3, kTaught},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    UserPrefs::isTutorialFinished = c.finished;
    UserPrefs::tutorialLevel = c.tutorialLevel;
    UserPrefs::currentLevel = c.level;
    StartLevel(c.mode, LT::HUMAN_KILLING, 5);
    // Checked on both sides of the close, to show that the close and not the level start switches
    // the buttons on.
    EXPECT_EQ(ShownTaught(), Names{"Joystick"}) << "before the briefing closes";
    hub->DisbaleAfter2Sec();
    EXPECT_EQ(ShownTaught(), c.shown);
    EXPECT_EQ(Bubble(), "");
  }
}

TEST_F(TutorialSteps, LevelZeroTeachesTheJoystickUntilTheFirstMove) {
  FirstPass(0, 1);
  engine::Log::StartCapture();
  hub->DisbaleAfter2Sec();
  EXPECT_TRUE(engine::Log::Contains("Showing Tutorial"));
  EXPECT_EQ(Bubble(), Step(0, 0).objectText);
  ExpectAnchoredLike("TutorialPopup", "Joystick");
  EXPECT_EQ(Rect("TutorialPopup").anchoredPosition, Step(0, 0).textPopupPosition);
  ExpectAnchoredLike("WaterDropTutorial", "Joystick");
  EXPECT_EQ(Rect("WaterDropTutorial").anchoredPosition, Rect("Joystick").anchoredPosition);
  EXPECT_TRUE(Shown("WaterDropTutorial"));
  EXPECT_TRUE(Shown("HandForJoystickTutorial"));
  EXPECT_FALSE(Shown("HandForOtherTutorial"));
  EXPECT_TRUE(Shown("TutorialBackground"));
  EXPECT_EQ(ShownTaught(), Names{"Joystick"});

  joystick->SetInput(0.3f, 0.6f);
  // The hub notices the joystick during its update, so the lesson cannot end before a frame has
  // run.
  Frame();
  EXPECT_EQ(Bubble(), "");
  EXPECT_FALSE(Shown("TutorialBackground"));
  EXPECT_FALSE(Shown("WaterDropTutorial"));
  EXPECT_FALSE(Shown("HandForJoystickTutorial"));
}

TEST_F(TutorialSteps, LevelOneTeachesRunningThenTheJoystickThenTheProjectile) {
  FirstPass(1, 2);
  hub->DisbaleAfter2Sec();
  EXPECT_EQ(Bubble(), Step(1, 0).objectText);
  ExpectAnchoredLike("TutorialPopup", "RunButton");
  ExpectAnchoredLike("WaterDropTutorial", "RunButton");
  EXPECT_TRUE(Shown("WaterDropTutorial"));
  EXPECT_TRUE(Shown("TutorialBackground"));
  EXPECT_EQ(ShownTaught(), (Names{"Joystick", "RunButton"}));

  // The run lesson leads back to the joystick lesson; the first move then brings the other hand.
  engine::Time::setTimeScale(0.25f);
  // Time was slowed to a quarter just above, so the return to 1 can be credited to the press.
  ASSERT_TRUE(Press("RunButton"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(hub->isFirstTutorialActive);
  // Level 1 borrows the joystick step of level 0 here, hence Step(0, 0) and not a step of its own.
  EXPECT_EQ(Bubble(), Step(0, 0).objectText);
  EXPECT_TRUE(Shown("HandForJoystickTutorial"));
  EXPECT_FALSE(Shown("TutorialBackground"));
  // A slight push is enough to end the lesson. The stick is released again before the meal, so the
  // crocodile does not walk away from its prey.
  joystick->SetInput(0.0f, 0.1f);
  Frame();
  joystick->SetInput(0.0f, 0.0f);
  EXPECT_EQ(Bubble(), "");
  EXPECT_TRUE(Shown("HandForOtherTutorial"));

  // The first meal counts and brings the projectile lesson with its pickup.
  EXPECT_EQ(Pickups("BombAttack"), 0);
  // Two prey were asked for, so this meal leaves one and moves the level on to its second step.
  EatOne();
  EXPECT_EQ(PreyLabel(), "Remaining Target : 1");
  EXPECT_EQ(Bubble(), Step(1, 1).objectText);
  ExpectAnchoredLike("TutorialPopup", "ProjectileAttackButton");
  EXPECT_FALSE(Shown("TutorialBackground")) << "a later step drops the background";
  EXPECT_FALSE(Shown("WaterDropTutorial")) << "no pointer with this step";
  EXPECT_EQ(ShownTaught(), (Names{"Joystick", "RunButton", "ProjectileAttackButton"}));
  EXPECT_EQ(Pickups("BombAttack"), 1);
  EXPECT_EQ(Pickups("FireBallAttack"), 0);
  EXPECT_NE(Bubble().find("Grab the projectile pickup"), std::string::npos)
      << "shown as the pickup is placed, before it is collected: " << Bubble();
}

// Unlike level 1, the pickup comes as soon as the briefing closes, with no meal needed first.
TEST_F(TutorialSteps, LevelTwoPlacesTheFirePickupFirstAndTeachesGrowingLast) {
  FirstPass(2, 2);
  hub->DisbaleAfter2Sec();
  EXPECT_EQ(Pickups("FireBallAttack"), 1);
  EXPECT_EQ(Bubble(), Step(2, 0).objectText);
  ExpectAnchoredLike("TutorialPopup", "FireAttackButton");
  EXPECT_FALSE(Shown("WaterDropTutorial"));
  EXPECT_EQ(ShownTaught(), (Names{"Joystick", "RunButton", "ProjectileAttackButton", "FireAttackButton"}));

  // Sets the count as if one of the two prey had been eaten; SetPreyCount then moves to the next
  // lesson just as after a real meal.
  Variables::currentMissionCount = 1;
  hub->SetPreyCount();
  EXPECT_EQ(Bubble(), Step(2, 1).objectText);
  ExpectAnchoredLike("TutorialPopup", "SizeButton");
  ExpectAnchoredLike("WaterDropTutorial", "SizeButton");
  EXPECT_TRUE(Shown("WaterDropTutorial"));
  EXPECT_EQ(ShownTaught(), kTaught);
}

TEST_F(TutorialSteps, AFlippedBubbleTurnsWithItsTextSoTheTextStaysReadable) {
  FirstPass(1, 2);
  ASSERT_TRUE(Step(1, 0).isFlipPopup);
  hub->DisbaleAfter2Sec();
  // The text is a child of the bubble, so its own half turn adds to the bubble's: 180 and 180 make
  // 360, and the letters face the player again while the bubble stays mirrored.
  EXPECT_NEAR(hub->TutorialPopup->transform().localEulerAngles().y, 180.0f, 0.01f);
  EXPECT_NEAR(hub->tutorialPopupText->transform().localEulerAngles().y, 180.0f, 0.01f);
  hub->CloseTutorialBg();
  hub->EnableFirstLevelTutorial();
  // The next step is not flipped, so the bubble must be turned back to 0 and not keep the turn of
  // the step before. Both ASSERTs on isFlipPopup guard the step data this test depends on.
  ASSERT_FALSE(Step(0, 0).isFlipPopup);
  EXPECT_NEAR(hub->TutorialPopup->transform().localEulerAngles().y, 0.0f, 0.01f);
}

// The drop pointer lies on the very button it teaches, so it must not hide it.
TEST_F(TutorialSteps, ThePointersHaveTheirPicturesAndTheDropLetsTheTaughtButtonShowThrough) {
  FirstPass(1, 2);
  content::RegisterMenuPictures();
  // The lookup uses the sprite name stored in the HUD part, so a name that matches no registered
  // picture fails here instead of leaving a blank pointer on screen.
  for (const char* part : {"Drop0", "Drop1", "Drop2", "HandForJoystickTutorial", "HandForOtherTutorial"}) {
    const std::string& sprite = HudPart(part)->GetComponent<engine::Image>()->sprite;
    EXPECT_NE(engine::Painter::FindTexture(sprite), nullptr) << part << " wants \"" << sprite << "\"";
  }
  const engine::PainterTexture* drop = engine::Painter::FindTexture("drop");
  ASSERT_NE(drop, nullptr);
  // Pixels are stored row by row with four bytes each, alpha last. In a picture 64 wide, the pixel
  // (32, 10) has its alpha at (10 * 64 + 32) * 4 + 3 = 2691.
  auto alphaAt = [&](int x, int y) { return drop->rgba[(size_t(y) * size_t(drop->width) + size_t(x)) * 4 + 3]; };
  // The middle must be fully transparent, as even a faint fill would tint the button underneath.
  EXPECT_EQ(alphaAt(drop->width / 2, drop->height / 2), 0);
  EXPECT_GT(alphaAt(drop->width / 2, 10), 0) << "the ring itself is drawn";
}

}  // namespace
}  // namespace game::testing
