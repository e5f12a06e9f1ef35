// The mouth trigger: the grab, the eat timeline, holding in the jaws, and how each kill is
// counted and scored by level type, mode and eater.
#include <cmath>
#include <gtest/gtest.h>

#include "engine/physics/sphere_collider.h"
#include "game/fx/Billboard.h"
#include "game/hunting/PreyGrabLinks.h"
#include "tests/game/hunting/HuntWorld.h"

namespace game::testing {
namespace {

using LT = Constants::LevelType;
using engine::Vector3;

// Puts prey into a mouth trigger and steps frames through the meal that follows. The grab kills
// the prey at once; about 0.32 s later it is attached to the jaw and counted, at 2.82 s the body
// goes, and at 3.2 s the mouth is free again. Most checks therefore run 0.4 s past the grab, when
// the kill has been counted and the body is still there. The recording components take the place
// of the rival, the scoreboard, the menu spawner and the armed pursuer, and they note the calls
// the mouth makes on them.
class RecordingRival : public engine::Component, public RivalEater {
 public:
  engine::Transform* RivalJaw() const override { return jaw.get(); }
  void BiteAndEat() override { ++bites; }
  // AddRival fills this in. The mouth attaches a rival's prey to this transform instead of the
  // player's jaw.
  engine::Ref<engine::Transform> jaw;
  int bites = 0;
};

// Standings stay empty, since these tests look only at who is given a point.
class RecordingBoard : public engine::Component, public KillScoreboard {
 public:
  void AddScoreTo(engine::GameObject& eater) override { scored.push_back(eater.name()); }
  std::vector<Standing> Standings() const override { return {}; }
  int RequiredScore() const override { return 0; }
  std::vector<std::string> scored;
};

class RecordingMenuSpawner : public engine::Component, public MenuPreySpawner {
 public:
  void SpawnAi() override { ++spawned; }
  int spawned = 0;
};

// Both calls go into one list, so a test can check their order as well as their arguments.
class RecordingPursuer : public engine::Component, public ArmedPursuerBrain {
 public:
  void SetRotateAllow(bool allow) override { calls.push_back(allow ? "rotate on" : "rotate off"); }
  void ThisAiDied(engine::Transform& p) override { calls.push_back("died near " + p.gameObject().name()); }
  std::vector<std::string> calls;
};

// Adds a second eater to the hunt, along with waits measured from the moment of a grab.
class PreyGrab : public HuntWorld {
 protected:
  // A rival crocodile far from the player, its mouth 2 m ahead like the player's.
  NPCDetectionManager* AddRival(Vector3 at) {
    engine::CreationBatch batch;
    rivalObject = engine::GameObject::Create("Rival 1");
    rivalObject->setTag("competitor");
    rivalObject->transform().setPosition(at);
    auto* body = rivalObject->AddComponent<engine::Rigidbody>();
    body->setIsKinematic(true);
    rival = rivalObject->AddComponent<RecordingRival>();
    engine::GameObject* jaw = engine::GameObject::Create("Jaw");
    jaw->transform().SetParent(&rivalObject->transform(), false);
    jaw->transform().setLocalPosition({0, 0.5f, 2.1f});
    rival->jaw = &jaw->transform();
    engine::GameObject* mouthObject = engine::GameObject::Create("Mouth");
    mouthObject->transform().SetParent(&rivalObject->transform(), false);
    // With the radius of 0.9 below, the trigger reaches from 1.1 m to 2.9 m ahead at its centre,
    // so prey placed 2 m ahead of the rival lies well inside.
    mouthObject->transform().setLocalPosition({0, 0.5f, 2.0f});
    auto* sphere = mouthObject->AddComponent<engine::SphereCollider>();
    sphere->setIsTrigger(true);
    sphere->setRadius(0.9f);
    auto* detector = mouthObject->AddComponent<NPCDetectionManager>();
    // Marks the mouth as a rival's, so its kills are credited to the rival and leave the player's
    // mission count alone.
    detector->isCompetitor = true;
    return detector;
  }
  engine::GameObject* PreyAt(const std::string& name, const std::string& tag, Vector3 at) {
    // Prey() first places the body at the player's mouth. It is moved before another frame runs,
    // so the player does not grab it.
    engine::GameObject* go = Prey(name, tag);
    go->transform().setPosition(at);
    return go;
  }
  static NPCDestroyController& Npc(engine::GameObject* go) { return *go->GetComponent<NPCDestroyController>(); }
  // Stops on the first frame that shows the grab, so the game time read right after it can serve
  // as the timeline's zero. Gives up after RunUntil's default of two seconds.
  bool WaitForGrab(engine::GameObject* prey) {
    return RunUntil([&] { return Npc(prey).isGrabbed; });
  }
  // Takes an absolute game time and stops on the first frame at or after it, so it can overshoot
  // by up to 1/64 s.
  void RunTo(float gameTime) {
    while (engine::Time::time() < gameTime) Frame();
  }
  engine::Transform* Jaw() const { return &player->jaw->transform(); }

  engine::GameObject* rivalObject = nullptr;
  RecordingRival* rival = nullptr;
};

TEST_F(PreyGrab, OneGrabFollowsTheTimelineFromBiteToRelease) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 3);
  hub->setHealth(0.5f);
  // Held through a Ref because the body is destroyed during the test; the Ref then tests false,
  // where a plain pointer would dangle.
  engine::Ref<engine::GameObject> prey = Prey("Human_Tourist", "Enemy");
  ASSERT_TRUE(WaitForGrab(prey.get()));
  const float t0 = engine::Time::time();

  // At once: dead and frozen, blood, sounds, the crocodile held.
  EXPECT_TRUE(mouth->isCollided);
  // With its collider off, the body cannot touch a mouth trigger again while it is being eaten.
  EXPECT_FALSE(prey->GetComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_TRUE(prey->GetComponent<engine::Animator>()->GetBool("Death"));
  EXPECT_TRUE(prey->GetComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_TRUE(prey->transform().Find("BloodSplat"));
  const auto scream = std::find(sounds->calls.begin(), sounds->calls.end(), "SCREAMSOUND");
  ASSERT_NE(scream, sounds->calls.end());
  EXPECT_EQ(*(scream + 1), "GRABEATSOUND");
  EXPECT_GE(sounds->Count("stopRunSound"), 1);

  // The stick stays pushed for the whole meal, so standing still proves that the mouth is holding
  // the crocodile.
  joystick->SetInput(0, 1);
  const Vector3 heldAt = croc->transform().position();
  RunTo(t0 + 0.30f);
  EXPECT_NE(prey->transform().parent(), Jaw());
  EXPECT_EQ(Variables::currentMissionCount, 3);

  RunTo(t0 + 0.34f);
  EXPECT_EQ(prey->transform().parent(), Jaw()) << "two or more left: held in the jaws";
  EXPECT_EQ(Variables::currentMissionCount, 2);
  EXPECT_EQ(PreyLabel(), "Remaining Target : 2");
  // One meal adds 0.3 to the 0.5 set above; the career's drain over a third of a second is lost in
  // the tolerance.
  EXPECT_NEAR(hub->health(), 0.8f, 0.01f);
  EXPECT_EQ(prey->tag(), "Untagged");

  RunTo(t0 + 2.80f);
  EXPECT_TRUE(prey) << "the body stays until 2.82 s";
  // The removal is timed from the attach: 0.32 s plus 2.5 s.
  RunTo(t0 + 2.84f);
  EXPECT_FALSE(prey);

  RunTo(t0 + 3.18f);
  EXPECT_TRUE(mouth->isCollided);
  // The mover may lift it out of the ground as its capsule settles; it must not walk on.
  const Vector3 eatingAt = croc->transform().position();
  EXPECT_LT(std::hypot(eatingAt.x - heldAt.x, eatingAt.z - heldAt.z), 0.01f) << "no move while eating";
  RunTo(t0 + 3.22f);
  EXPECT_FALSE(mouth->isCollided);
  Frame(3);
  EXPECT_GT(engine::math::Distance(croc->transform().position(), heldAt), 0.05f) << "moves again";
}

// A grab mid-stride ends the stride: once the meal is over, the walk with the stick still held
// starts again, its sound with it.
TEST_F(PreyGrab, AMealMidStrideEndsTheStrideAndTheWalkStartsAgainAfterIt) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 3);
  joystick->SetInput(0, 1);
  Run(0.5f);
  ASSERT_TRUE(player->isWalking);
  const int strides = sounds->Count("playRunSound");
  // One metre further out than usual, so the crocodile walks into it and the grab falls in the
  // middle of a stride.
  engine::GameObject* prey = Prey("Human_Tourist", "Enemy", 3.0f);
  ASSERT_TRUE(WaitForGrab(prey));
  const float t0 = engine::Time::time();
  Frame();
  EXPECT_FALSE(player->isWalking);
  RunTo(t0 + 3.5f);
  EXPECT_TRUE(player->isWalking) << "walking again";
  // Exactly one more start of the sound: the stride has to end for it to play again, and it must
  // not restart on every frame.
  EXPECT_EQ(sounds->Count("playRunSound"), strides + 1) << "and heard again";
}

TEST_F(PreyGrab, TwoPreyInTheMouthAtOnceAreEatenOneAfterTheOther) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 5);
  engine::Ref<engine::GameObject> a = Prey("Human_A", "Enemy", 2.0f, 0.2f);
  engine::Ref<engine::GameObject> b = Prey("Human_B", "Enemy", 2.0f, -0.2f);
  ASSERT_TRUE(RunUntil([&] { return Npc(a.get()).isGrabbed || Npc(b.get()).isGrabbed; }));
  // Which of the two is handled first is left open, so the test works out the waiting one from the
  // result.
  engine::Ref<engine::GameObject> second = Npc(a.get()).isGrabbed ? b : a;
  EXPECT_FALSE(Npc(second.get()).isGrabbed) << "only the first handled is grabbed";
  // Three seconds fall short of the 3.2 s the mouth stays busy, and the next half second passes
  // that mark.
  Run(3.0f);
  ASSERT_TRUE(second);
  EXPECT_FALSE(Npc(second.get()).isGrabbed) << "still alive while the mouth is busy";
  Run(0.5f);
  EXPECT_TRUE(Npc(second.get()).isGrabbed) << "grabbed once the 3.2 s are over";
  // The second prey is attached about 0.32 s after its own grab, so half a second is enough to
  // bring the count from 5 to 3.
  Run(0.5f);
  EXPECT_EQ(Variables::currentMissionCount, 3);
}

TEST_F(PreyGrab, ADeadCrocodileEatsNothingMore) {
  // The massacre's death and the career's starvation both leave the jaws shut.
  for (GameMode mode : {GameMode::MASSACRE, GameMode::CAREER}) {
    SetUp();
    StartLevel(mode, LT::HUMAN_KILLING, 3);
    hub->setHealth(0.0f);
    // One frame with an empty bar is enough for the hub to lose the level and switch itself off.
    // The prey is put in the mouth only after that.
    Frame();
    ASSERT_FALSE(hub->enabled()) << ToString(mode) << ": the level is lost";
    engine::GameObject* prey = Prey("ArmedGuard", "Enemy");
    Run(1.0f);
    EXPECT_FALSE(Npc(prey).isGrabbed) << ToString(mode);
    EXPECT_FALSE(mouth->isCollided) << ToString(mode);
    // Compared exactly: even a small heal after death would show.
    EXPECT_EQ(hub->health(), 0.0f) << ToString(mode) << ": no meal heals the dead";
    EXPECT_EQ(Variables::currentMissionCount, 3) << ToString(mode);
  }
}

TEST_F(PreyGrab, JetAndBoatRidersDieWithoutBlood) {
  // The cases share tag, mode and level type and differ only in name, so the name alone decides
  // about the blood.
  const std::pair<const char*, bool> cases[] = {
      {"Human_Tourist", true}, {"JetSki_Rider", false}, {"Boat (3)", false}, {"Human_Surfer", true}};
  for (const auto& [name, blood] : cases) {
    SetUp();
    StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 3);
    engine::GameObject* prey = Prey(name, "Enemy");
    ASSERT_TRUE(WaitForGrab(prey)) << name;
    EXPECT_EQ(prey->transform().Find("BloodSplat") != nullptr, blood) << name;
  }
}

TEST_F(PreyGrab, TheJawsHoldEveryAnimalButAHumanOnlyWhenTheModeAndCountSaySo) {
  struct Case {
    GameMode mode;
    const char* tag;
    int countBefore;
    bool held;
  };
  // In the career the count decides: from 2, one target is still left after the kill and the body
  // is held; from 1, none is left and it stays where it stood. The kill race never holds a human,
  // and animals are held in both modes listed, even as the last target.
  const Case cases[] = {
      {GameMode::MASSACRE, "Enemy", 1, true},  // the massacre's last human is still held
      {GameMode::CAREER, "Enemy", 1, false},   // the career's last target dies where it stands
      {GameMode::CAREER, "Enemy", 2, true},   {GameMode::MaxKill, "Enemy", 4, false},
      {GameMode::CAREER, "Animal", 1, true},  {GameMode::MaxKill, "Animal", 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.mode)) + " " + c.tag + " " + std::to_string(c.countBefore));
    SetUp();
    // The tag is compared as text, because comparing two C strings directly would compare
    // addresses. The level type follows the tag, so each kill is of the kind that the level
    // counts.
    StartLevel(c.mode, c.tag == std::string("Enemy") ? LT::HUMAN_KILLING : LT::ANIMAL_KILLING, c.countBefore);
    engine::GameObject* prey = Prey("Prey", c.tag);
    const Vector3 at = prey->transform().position();
    ASSERT_TRUE(WaitForGrab(prey));
    // Past the attach at 0.32 s and well before the removal at 2.82 s, so the body can be examined
    // in either case.
    Run(0.4f);
    if (c.held) {
      EXPECT_EQ(prey->transform().parent(), Jaw());
      EXPECT_LT(engine::math::Magnitude(prey->transform().localPosition()), 1e-4f);
      // Prey() gives each NPC an eat angle of 90 degrees, and the attach uses it as the turn
      // around the jaw's vertical axis.
      EXPECT_NEAR(prey->transform().localEulerAngles().y, 90.0f, 0.01f) << "the NPC's eat angle";
    } else {
      EXPECT_EQ(prey->transform().parent(), nullptr);
      // A body that is not held keeps its place, although its mouth goes through the same meal.
      EXPECT_LT(engine::math::Distance(prey->transform().position(), at), 1e-4f);
    }
  }
}

// How a kill counts, for every level type, mode and eater: the mission count, the scoreboard
// and the player's health bar (which every eaten prey heals, whoever eats it).
TEST_F(PreyGrab, EachKillIsCountedAndScoredByLevelTypeModeAndEater) {
  struct Case {
    GameMode mode;
    LT type;
    const char* tag;
    bool byRival;
    int countAfter;     // from 3
    const char* score;  // the racer scored, "" for none
  };
  // Human levels count "Enemy", animal levels count "Animal", and the boat level counts no eaten
  // prey. In the kill race a matching kill by the player both lowers the count and scores, while
  // one by the rival scores for the rival and leaves the count at 3. Outside the kill race nobody
  // scores.
  const Case cases[] = {
      {GameMode::CAREER, LT::HUMAN_KILLING, "Enemy", false, 2, ""},
      {GameMode::CAREER, LT::HUMAN_KILLING, "Animal", false, 3, ""},
      {GameMode::CAREER, LT::ANIMAL_KILLING, "Animal", false, 2, ""},
      {GameMode::CAREER, LT::ANIMAL_KILLING, "Enemy", false, 3, ""},
      {GameMode::CAREER, LT::BOAT_DESTRUCTION, "Enemy", false, 3, ""},
      {GameMode::MASSACRE, LT::HUMAN_KILLING, "Enemy", false, 2, ""},
      {GameMode::MASSACRE, LT::ANIMAL_KILLING, "Enemy", false, 3, ""},
      {GameMode::MaxKill, LT::HUMAN_KILLING, "Enemy", false, 2, "Player"},
      {GameMode::MaxKill, LT::ANIMAL_KILLING, "Animal", false, 2, "Player"},
      {GameMode::MaxKill, LT::HUMAN_KILLING, "Animal", false, 3, ""},
      {GameMode::MaxKill, LT::HUMAN_KILLING, "Enemy", true, 3, "Rival 1"},
      {GameMode::MaxKill, LT::ANIMAL_KILLING, "Animal", true, 3, "Rival 1"},
      {GameMode::MaxKill, LT::ANIMAL_KILLING, "Enemy", true, 3, ""},
      {GameMode::CAREER, LT::HUMAN_KILLING, "Enemy", true, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.mode)) + " " + std::string(ToString(c.type)) + " " + c.tag +
                 (c.byRival ? " by the rival" : " by the player"));
    SetUp();
    RecordingBoard* board = nullptr;
    // The hook has to be set before StartLevel, which calls it while building the manager object.
    onManager = [&](engine::GameObject& m) { board = m.AddComponent<RecordingBoard>(); };
    StartLevel(c.mode, c.type, 3);
    // Far enough from the player at the origin that neither mouth can reach the other's prey.
    const Vector3 rivalAt{40, 0, 0};
    NPCDetectionManager* eater = c.byRival ? AddRival(rivalAt) : mouth;
    Frame();  // a new rival starts and finds the board
    // Set after the extra frame, so the only change to the bar before the check is the meal, plus
    // the career's tiny drain.
    hub->setHealth(0.5f);
    engine::GameObject* prey = c.byRival ? PreyAt("Prey", c.tag, rivalAt + Vector3(0, 0, 2)) : Prey("Prey", c.tag);
    ASSERT_TRUE(WaitForGrab(prey));
    EXPECT_TRUE(eater->isCollided);
    Run(0.4f);
    EXPECT_EQ(Variables::currentMissionCount, c.countAfter);
    EXPECT_EQ(PreyLabel(), "Remaining Target : " + std::to_string(c.countAfter));
    // An empty string's first character is the terminating zero, so "" turns into an empty list.
    const std::vector<std::string> scored = *c.score ? std::vector<std::string>{c.score} : std::vector<std::string>{};
    EXPECT_EQ(board->scored, scored);
    EXPECT_NEAR(hub->health(), 0.8f, 0.01f) << "eating heals the player's bar";
    if (c.byRival) {
      EXPECT_EQ(rival->bites, 1);
      EXPECT_FALSE(mouth->isCollided) << "the player's mouth is free";
    }
  }
}

TEST_F(PreyGrab, ARivalHoldsItsPreyHigherInItsOwnJawAndRemovesAnAnimalAfterFourSeconds) {
  StartLevel(GameMode::MaxKill, LT::ANIMAL_KILLING, 3);
  const Vector3 rivalAt{40, 0, 0};
  AddRival(rivalAt);
  Frame();
  engine::Ref<engine::GameObject> prey = PreyAt("Deer", "Animal", rivalAt + Vector3(0, 0, 2));
  ASSERT_TRUE(WaitForGrab(prey.get()));
  Run(0.4f);
  EXPECT_EQ(prey->transform().parent(), rival->jaw.get());
  // The player's prey sits right at the jaw with no offset; a rival's is raised by half a metre.
  EXPECT_NEAR(prey->transform().localPosition().y, 0.5f, 1e-4f);
  // That makes 2.9 s since the grab, just past the removal at 0.32 + 2.5 = 2.82 s.
  Run(2.5f);
  EXPECT_FALSE(prey) << "the 2.5 s removal after the attach comes first";
}

TEST_F(PreyGrab, TutorialLevelsCountOnlyTheLessonsKillOnAFirstPass) {
  struct Case {
    const char* what;
    bool finished;
    int tutorialLevel, level, countBefore, countAfter;
    const char* tagAfter;
  };
  // On a first pass one count per level belongs to the bite: 2 on level 1 and 1 on level 2. At the
  // other count the prey is still eaten, but the mission count does not move. Once the tutorial is
  // finished the prey keeps its tag here, whereas the human-killing level in the timeline test
  // clears it.
  const Case cases[] = {
      {"finished: counts, keeps its tag", true, 2, 1, 2, 1, "Enemy"},
      {"level passed before: counts", false, 1, 1, 2, 1, "Untagged"},
      {"level 1 first pass, count 2: the lesson's kill", false, 0, 1, 2, 1, "Untagged"},
      {"level 1 first pass, count 1: the attack's turn", false, 0, 1, 1, 1, "Untagged"},
      {"level 2 first pass, count 2: the attack's turn", false, 1, 2, 2, 2, "Untagged"},
      {"level 2 first pass, count 1: the lesson's kill", false, 1, 2, 1, 0, "Untagged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    UserPrefs::isTutorialFinished = c.finished;
    UserPrefs::tutorialLevel = c.tutorialLevel;
    UserPrefs::currentLevel = c.level;
    StartLevel(GameMode::CAREER, LT::Other_Target, c.countBefore);
    engine::GameObject* prey = Prey("Human_Tourist", "Enemy");
    ASSERT_TRUE(WaitForGrab(prey));
    Run(0.4f);
    EXPECT_EQ(Variables::currentMissionCount, c.countAfter);
    EXPECT_EQ(prey->tag(), c.tagAfter);
  }
}

TEST_F(PreyGrab, AnEatenAnimalLeavesThePlayersRangeList) {
  StartLevel(GameMode::CAREER, LT::ANIMAL_KILLING, 3);
  engine::GameObject* far = FarPrey("Far deer", "Animal", 3.0f);
  // Six metres ahead is inside the range trigger but beyond the mouth, so the deer is listed first
  // and can be eaten later.
  engine::GameObject* deer = Prey("Deer", "Animal", 6.0f);
  Frame(3);
  ASSERT_EQ(range->enemysInRange.size(), 2u);
  deer->transform().setPosition(croc->transform().position() + Vector3(0, 0, 2));
  ASSERT_TRUE(WaitForGrab(deer));
  // Checked on the frame of the grab: the deer leaves the list at once and not with the attach.
  ASSERT_EQ(range->enemysInRange.size(), 1u);
  EXPECT_EQ(range->enemysInRange[0].get(), &far->transform());
}

TEST_F(PreyGrab, AnArmedPursuerStopsTurningAndDropsItsWeaponWhenHeld) {
  StartLevel(GameMode::MASSACRE, LT::HUMAN_KILLING, 3);
  engine::GameObject* prey = Prey("Gunman", "Enemy");
  // Added once the prey is built and before any frame runs, so the brain is in place when the
  // mouth closes.
  auto* brain = prey->AddComponent<RecordingPursuer>();
  ASSERT_TRUE(WaitForGrab(prey));
  EXPECT_TRUE(brain->calls.empty()) << "not before the attach";
  Run(0.4f);
  // Turning stops before the death is reported, and the transform passed along is the eater's,
  // here the player's.
  EXPECT_EQ(brain->calls, (std::vector<std::string>{"rotate off", "died near Player"}));
}

TEST_F(PreyGrab, TheMarkerOverAnEatenPreyGoesWithTheAttach) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 3);
  engine::GameObject* prey = Prey("Human_Tourist", "Enemy");
  engine::Ref<engine::GameObject> marker =
      engine::Instantiate(engine::Resources::Load(content::hud::kTargetMarker), &prey->transform());
  ASSERT_TRUE(marker->GetComponent<Billboard>());
  ASSERT_TRUE(WaitForGrab(prey));
  // The marker is a child of the prey and outlives the grab itself; the attach removes it while
  // the body is still there.
  EXPECT_TRUE(marker);
  Run(0.4f);
  EXPECT_FALSE(marker);
}

TEST_F(PreyGrab, AMenuCrocodileAsksForANewShowNPCAfterEachMeal) {
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 3);
  // The spawner exists before the show crocodile's mouth starts in the frame below.
  auto* spawner = engine::GameObject::Create("AiMenuSpawnManager")->AddComponent<RecordingMenuSpawner>();
  const Vector3 rivalAt{40, 0, 0};
  NPCDetectionManager* show = AddRival(rivalAt);
  show->isMenu = true;
  Frame();
  engine::GameObject* prey = PreyAt("Human_Tourist", "Enemy", rivalAt + Vector3(0, 0, 2));
  ASSERT_TRUE(WaitForGrab(prey));
  // The request belongs to the attach, so the grab alone must not send it.
  EXPECT_EQ(spawner->spawned, 0);
  Run(0.4f);
  EXPECT_EQ(spawner->spawned, 1);
}

TEST_F(PreyGrab, InTheMenuSceneTheMouthLooksForNoManager) {
  // Adds nothing to the interface: its presence in the scene is all that marks the menu.
  class Chooser : public engine::Component, public MenuTargetChooser {};
  StartLevel(GameMode::CAREER, LT::HUMAN_KILLING, 3);
  // This mouth started before the chooser existed. The manager object stays in the scene, so the
  // second mouth's empty reference comes from the chooser and not from a missing manager.
  EXPECT_TRUE(mouth->mananger) << "a play scene's mouth finds the manager";
  engine::GameObject::Create("MainMenuAssignTarget")->AddComponent<Chooser>();
  NPCDetectionManager* show = AddRival({40, 0, 0});
  Frame();
  EXPECT_FALSE(show->mananger);
}

}  // namespace
}  // namespace game::testing
