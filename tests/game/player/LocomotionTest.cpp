// The crocodile's movement from the stick: speeds, turning on the spot, the bite lock, the hold
// while eating, the follow walk and the tutorial's first-touch hooks.
#include <cmath>

#include "engine/core/log.h"
#include "tests/game/player/PlayerWorld.h"

namespace game::testing {
namespace {

using engine::Vector3;
using engine::math::Magnitude;

// Drives the crocodile with a simulated stick, lets frames run, and reads back position, yaw,
// state flags, animator bools and recorded sound calls. The tests first spawn the animal through
// the shared world, which gives them the player, body, animator and detector they inspect; tests
// that need the hub add it before spawning. The stick keeps its last value until it is set again,
// so a held direction carries over from one step to the next. Speeds come from a helper that
// compares two positions over a known time.
class LocomotionTest : public PlayerWorld {
 protected:
  // Metres per second along the ground over `seconds` of holding the stick.
  float MeasureSpeed(float x, float y, float seconds = 2.0f) {
    Stick(x, y);
    Frame(10);  // settle onto the ground and into the new state
    Vector3 from = Position();
    Run(seconds);
    // This is net displacement over time, not path length, so it equals the speed only while the
    // animal goes straight. The stick is still held on return.
    return Magnitude(Flat(Position() - from)) / seconds;
  }
};

TEST_F(LocomotionTest, StickForwardAndBackMoveAlongTheFacingAtTheSameSpeed) {
  SpawnCrocodile({0, 0, -30}, 90.0f);
  Frame(5);
  Vector3 start = Position();
  EXPECT_NEAR(MeasureSpeed(0, 1), Player1::kWalkSpeed, 0.05f);
  // Two seconds at 5 m/s is 10 m, plus the settling frames, so a 9 m threshold leaves some margin.
  EXPECT_GT(Position().x, start.x + 9.0f) << "forward is the animal's facing (+x at yaw 90)";
  EXPECT_NEAR(Position().z, start.z, 0.01f) << "no strafing";
  Vector3 turnAt = Position();
  EXPECT_NEAR(MeasureSpeed(0, -1), Player1::kWalkSpeed, 0.05f);
  EXPECT_LT(Position().x, turnAt.x);
  // The yaw is unchanged after pulling the stick back: the animal reverses along its facing
  // instead of turning round.
  EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
}

TEST_F(LocomotionTest, SidewaysStickTurnsOnTheSpotFrozenAndIdle) {
  SpawnCrocodile({0, 0, -30});
  Stick(0, 1);
  Run(0.5f);
  ASSERT_TRUE(player->isWalking);
  Stick(1, 0);
  // One frame lets the sideways stick take effect, so the last walking step does not count as
  // drift in the position check below.
  Frame();
  Vector3 from = Position();
  float yaw0 = Yaw();
  Run(2.0f);
  EXPECT_NEAR(Yaw() - yaw0, 2.0f * player->turnSpeed, 0.5f);
  EXPECT_LT(Magnitude(Flat(Position() - from)), 1e-3f);
  EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeAll);
  EXPECT_FALSE(player->isWalking || player->isRunning || player->isSwimming);
  EXPECT_FALSE(animator->GetBool("Walk"));
  EXPECT_GT(sounds->Count("stopRunSound"), 0);
  Stick(-0.5f, 0);
  float yaw1 = Yaw();
  Run(1.0f);
  // DeltaAngle gives the signed shortest difference, so the check still holds if the yaw wraps
  // past a full circle. Half deflection turns at half the rate, and a negative stick turns the
  // other way.
  EXPECT_NEAR(engine::math::DeltaAngle(yaw1, Yaw()), -0.5f * player->turnSpeed, 0.5f);
}

// One row: run and boost are copied to the hub, scale is applied uniformly to the animal, and
// expected is the speed in metres per second, both on land and in water.
struct SpeedCase {
  const char* what;
  bool run, boost;
  float scale;
  float expected;
};

TEST_F(LocomotionTest, RunModeSpeedsHoldOnLandAndInWater) {
  // Growth matters only in run mode and only above 1.2: at 1.3 the speed is 10 * 1.3 = 13, while
  // at exactly 1.2 it stays 10. Boost together with run gives 5, not 10.
  const SpeedCase cases[] = {
      {"walking", false, false, 1.0f, 5.0f},
      {"running", true, false, 1.0f, 10.0f},
      {"running grown", true, false, 1.3f, 13.0f},
      {"grown, not past 1.2", true, false, 1.2f, 10.0f},
      {"boost holds the base speed", true, true, 1.0f, 5.0f},
      {"grown without run mode", false, false, 1.3f, 5.0f},
  };
  AddHub();
  // Yaw -90 faces -x, parallel to the shore, so even the fastest row never leaves the land or
  // water it was placed on.
  SpawnCrocodile({0, 0, -60}, -90.0f);
  for (const auto& c : cases) {
    hub->run = c.run;
    hub->boost = c.boost;
    player->transform().setLocalScale(Vector3(c.scale));
    EXPECT_NEAR(MeasureSpeed(0, 1, 1.0f), c.expected, 0.05f) << c.what << " on land";
    // The animal is moved straight into the sea; the centred stick and three frames let the
    // contacts switch over before the speed is measured. The same steps at the end of the loop put
    // it back on land for the next row.
    player->transform().setPosition({0, kSeaLevel, 20});
    Stick(0, 0);
    Frame(3);
    EXPECT_NEAR(MeasureSpeed(0, 1, 1.0f), c.expected, 0.05f) << c.what << " in water";
    EXPECT_TRUE(player->isSwimming) << c.what;
    player->transform().setPosition({0, 0, -60});
    Stick(0, 0);
    Frame(3);
  }
}

TEST_F(LocomotionTest, EatingHoldsTheAnimalButTheIdleLogicRuns) {
  SpawnCrocodile({0, 0, -30});
  Stick(1, 1);
  Run(0.5f);
  detector->eating = true;
  Vector3 from = Position();
  float yaw0 = Yaw();
  Run(1.0f);
  EXPECT_LT(Magnitude(Position() - from), 1e-3f);
  EXPECT_NEAR(Yaw(), yaw0, 1e-3f);
  EXPECT_TRUE(player->isWalking) << "still deflected: nothing comes to rest";
  Stick(0, 0);
  // Eating is still true here, so this frame shows that centring the stick brings the animal to
  // rest even while it is held.
  Frame();
  EXPECT_FALSE(player->isWalking);
  EXPECT_FALSE(animator->GetBool("Walk"));
  EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeAll);
  detector->eating = false;
  Stick(0, 1);
  Run(0.5f);
  // The start point was taken before the hold and the animal did not move during it, so this
  // distance comes only from the last half second, about 2.5 m at walking speed.
  EXPECT_GT(Magnitude(Position() - from), 1.0f);
}

TEST_F(LocomotionTest, ABiteLocksMovementForAThirdOfASecondAndIgnoresARepeat) {
  SpawnCrocodile({0, 0, -30});
  Stick(0, 1);
  Run(0.5f);
  player->MeleeAttack();
  EXPECT_TRUE(player->isAttack);
  EXPECT_TRUE(animator->GetBool("BiteLow"));
  Vector3 from = Position();
  Run(0.2f);
  EXPECT_LT(Magnitude(Flat(Position() - from)), 1e-3f) << "no move while biting";
  // Clearing the flag by hand makes the repeat visible: had the second bite been accepted, it
  // would have set the flag again.
  animator->SetBool("BiteLow", false);
  player->MeleeAttack();  // 0.2 s after the first: ignored
  EXPECT_FALSE(animator->GetBool("BiteLow"));
  Run(0.15f);  // 0.35 s after the first
  // The lock counts from the first bite. Had the ignored repeat restarted it, it would last until
  // about 0.53 s and the flag would still be set here.
  EXPECT_FALSE(player->isAttack);
  Run(0.1f);
  // A tenth of a second at 5 m/s is 0.5 m, so passing 0.4 m shows full walking speed straight
  // after the lock.
  EXPECT_GT(Magnitude(Flat(Position() - from)), 0.4f) << "moving again";
  player->MeleeAttack();
  EXPECT_TRUE(player->isAttack);
}

TEST_F(LocomotionTest, EnteringTheBiteStateClearsTheLocomotionFlags) {
  SpawnCrocodile({0, 0, -30});
  Stick(0, 1);
  Run(0.5f);
  ASSERT_TRUE(player->isWalking);
  player->MeleeAttack();
  Frame(3);
  // After three frames the animator may still be blending, so the bite may be either the current
  // state or the next one.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("BiteLow") ||
              animator->GetNextAnimatorStateInfo(0).IsName("BiteLow"));
  EXPECT_FALSE(player->isWalking);
  Run(0.5f);  // the lock is over: the next land contact selects walking again
  EXPECT_TRUE(player->isWalking);
}

TEST_F(LocomotionTest, WalkActiveOnlyStartsTheRunSoundOnAChange) {
  SpawnCrocodile({0, 0, -30});
  Stick(0, 1);
  Run(1.0f);
  EXPECT_EQ(sounds->Count("playRunSound"), 1) << "one land contact per frame, one sound";
  player->WalkActive();
  // Already walking, so the extra call changes no state and starts no sound. The run call below
  // does change the state and raises the count to 2.
  EXPECT_EQ(sounds->Count("playRunSound"), 1);
  player->RunActive();
  EXPECT_TRUE(player->isRunning);
  EXPECT_FALSE(player->isWalking);
  EXPECT_EQ(sounds->Count("playRunSound"), 2);
  Stick(0, 0);
  Frame();
  player->WalkActive();  // centred stick: no state change
  EXPECT_FALSE(player->isWalking);
}

TEST_F(LocomotionTest, TheFollowWalkGoesStraightToTheTargetAndStopsWithin3Metres) {
  SpawnCrocodile({0, 0, -30});
  engine::GameObject* npc = engine::GameObject::Create("Npc");
  npc->transform().setPosition({10, 0, -30});
  Frame();
  // Dropping the sounds recorded so far makes the counts below cover the follow walk alone.
  sounds->calls.clear();
  player->targetToFollow = &npc->transform();
  player->isFollowTarget = true;
  Frame(2);
  Vector3 from = Position();
  Run(0.5f);
  EXPECT_NEAR(Position().x - from.x, 0.5f * PlayerController::kFollowSpeed, 0.2f);
  EXPECT_TRUE(player->isRunning);
  EXPECT_NEAR(Yaw(), 90.0f, 1.0f);
  EXPECT_EQ(sounds->Count("playRunSound"), 1) << "the run loop starts once, with the stick left alone";
  EXPECT_EQ(sounds->Count("stopRunSound"), 0);
  Run(2.0f);
  float gap = engine::math::Distance(Position(), npc->transform().position());
  EXPECT_LE(gap, PlayerController::kFollowStopDistance + 0.01f);
  // The lower bound limits the overshoot: the animal may end at most 0.2 m inside the stop
  // distance.
  EXPECT_GT(gap, PlayerController::kFollowStopDistance - 0.2f);
  EXPECT_GE(sounds->Count("stopRunSound"), 1) << "arrived: at rest";
  // The test destroys the target without clearing isFollowTarget, so the controller has to cope
  // with a follow flag whose target is gone.
  engine::DestroyImmediate(npc);
  Stick(0, 0);
  Frame(3);
  EXPECT_FALSE(player->isRunning) << "a lost target leaves the stick in charge";
}

// The level and firstTutorial are the inputs; closes and hands are the hub's expected call counts
// after both stick moves.
struct TutorialCase {
  int level;
  bool firstTutorial;
  int closes, hands;
};

TEST_F(LocomotionTest, TheFirstStickMoveClosesTheTutorialHintOnce) {
  // Level 0 closes the hint without the first-tutorial flag, level 1 needs the flag and also shows
  // the hand, and level 4 does neither even with the flag set.
  const TutorialCase cases[] = {{0, false, 1, 0}, {1, true, 1, 1}, {1, false, 0, 0}, {4, true, 0, 0}};
  for (const auto& c : cases) {
    SetUp();
    UserPrefs::currentLevel = c.level;
    AddHub()->firstTutorial = c.firstTutorial;
    SpawnCrocodile({0, 0, -30});
    Frame(3);
    EXPECT_EQ(hub->closedTutorial, 0);
    Stick(0.3f, 0);
    Frame(5);
    // A second, different deflection follows the first; the close count must not rise again.
    Stick(0, 1);
    Frame(5);
    EXPECT_EQ(hub->closedTutorial, c.closes) << "level " << c.level;
    EXPECT_EQ(hub->shownHand, c.hands) << "level " << c.level;
    EXPECT_EQ(player->DontRun, c.closes > 0) << "level " << c.level;
  }
}

TEST_F(LocomotionTest, TheJawEventLiftsTheHeldPreyAndSaysSo) {
  SpawnCrocodile({0, 0, -30});
  engine::GameObject* jaw = engine::GameObject::Create("Jaw");
  jaw->transform().SetParent(&player->transform(), false);
  player->jaw = jaw;
  engine::Log::StartCapture();
  player->JawPositionAnimationEvent();
  // The jaw has no child yet, so the event logs its early return and lifts nothing. The later
  // check looks for different text, so this message cannot satisfy it.
  EXPECT_TRUE(engine::Log::Contains("JawPositionAnimationEvent : return"));
  engine::GameObject* prey = engine::GameObject::Create("Sheep");
  prey->transform().SetParent(&jaw->transform(), false);
  Vector3 before = prey->transform().position();
  // Sent by name, as an animation event would be, so renaming the method breaks this call at run
  // time and not at compile time.
  player->gameObject().SendMessage("JawPositionAnimationEvent");
  EXPECT_TRUE(engine::Log::Contains("JawPositionAnimationEvent : Child :  Sheep"));
  EXPECT_NEAR(prey->transform().position().y - before.y, PlayerController::kJawLift, 1e-5f);
}

TEST_F(LocomotionTest, TheControllerNamesItsObjectPlayerAndFindsItsParts) {
  SpawnCrocodile({0, 0, -30});
  EXPECT_EQ(player->gameObject().name(), "Player");
  // The test assigns none of these references; they must point at the same components the world
  // holds for the spawned animal.
  EXPECT_EQ(player->controller.get(), cc);
  EXPECT_EQ(player->playerRigidbody.get(), body);
  EXPECT_EQ(player->control.get(), player);
  EXPECT_EQ(player->Dectect.get(), static_cast<engine::Component*>(detector));
  player->TurnOnGravity();
  EXPECT_TRUE(body->useGravity());
  player->playAttackSound();
  EXPECT_EQ(sounds->Count("PLAYERATTACKSOUND"), 1);
}

}  // namespace
}  // namespace game::testing
